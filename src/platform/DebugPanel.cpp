/*
 * Keeps pages of named members whose values live elsewhere, reached through getter and setter
 * callbacks. The add methods build a member and pass it to put, which keeps names unique within a
 * page. Edits by name go through one lookup that checks page, member and kind; press and the
 * setters then copy the callback and run the copy. Pages sit behind unique pointers, so a
 * reference to one survives the adding of others and ends when that page is removed.
 */
#include "platform/DebugPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace platform {

namespace {

const char* kindName(DebugPanel::Kind k) {
    switch (k) {
        case DebugPanel::Kind::Int:
            return "a whole number";
        case DebugPanel::Kind::Bool:
            return "a switch";
        case DebugPanel::Kind::Float:
            return "a number";
        case DebugPanel::Kind::Button:
            return "an action";
    }
    return "?";
}

}  // namespace

// Overwrites a member of the same name at its old position, so adding it again keeps the order of
// the list. The whole member is replaced, so its kind may change too.
DebugPanel::Page& DebugPanel::Page::put(Member m) {
    for (Member& existing : members_) {
        if (existing.name == m.name) {
            existing = std::move(m);
            return *this;
        }
    }
    members_.push_back(std::move(m));
    return *this;
}

DebugPanel::Page& DebugPanel::Page::addInt(std::string name, std::function<int()> get,
                                           std::function<void(int)> set, int min, int max) {
    Member m;
    m.name = std::move(name);
    m.kind = Kind::Int;
    m.getInt = std::move(get);
    m.setInt = std::move(set);
    // Ordered here because std::clamp needs a low bound that is not above the high one: a range
    // given as 10, 2 is kept as 2 to 10.
    m.minInt = std::min(min, max);
    m.maxInt = std::max(min, max);
    return put(std::move(m));
}

DebugPanel::Page& DebugPanel::Page::addFloat(std::string name, std::function<float()> get,
                                             std::function<void(float)> set, float min, float max) {
    Member m;
    m.name = std::move(name);
    m.kind = Kind::Float;
    m.getFloat = std::move(get);
    m.setFloat = std::move(set);
    // One bad end discards both, so 5 to infinity becomes 0 to 1 and not 5 to 1.
    if (!std::isfinite(min) || !std::isfinite(max)) {
        engine::Log::warn("Debug member '{}' has a range that is not finite; using 0..1", m.name);
        min = 0.0f;
        max = 1.0f;
    }
    m.minFloat = std::min(min, max);
    m.maxFloat = std::max(min, max);
    return put(std::move(m));
}

DebugPanel::Page& DebugPanel::Page::addBool(std::string name, std::function<bool()> get,
                                            std::function<void(bool)> set) {
    Member m;
    m.name = std::move(name);
    m.kind = Kind::Bool;
    m.getBool = std::move(get);
    m.setBool = std::move(set);
    return put(std::move(m));
}

DebugPanel::Page& DebugPanel::Page::addButton(std::string name, std::function<void()> action) {
    Member m;
    m.name = std::move(name);
    m.kind = Kind::Button;
    m.action = std::move(action);
    return put(std::move(m));
}

// The pointer leads into the page's vector, so adding or clearing members can leave it dangling.
const DebugPanel::Member* DebugPanel::Page::find(std::string_view name) const {
    for (const Member& m : members_) {
        if (m.name == name) {
            return &m;
        }
    }
    return nullptr;
}

DebugPanel::Page& DebugPanel::page(std::string_view name) {
    if (Page* p = findPage(name)) {
        return *p;
    }
    pages_.push_back(std::make_unique<Page>(std::string(name)));
    return *pages_.back();
}

DebugPanel::Page* DebugPanel::findPage(std::string_view name) const {
    for (const auto& p : pages_) {
        if (p->name() == name) {
            return p.get();
        }
    }
    return nullptr;
}

// Destroys the page together with its callbacks, so references to it and pointers to its members
// end here.
bool DebugPanel::removePage(std::string_view name) {
    auto it = std::find_if(pages_.begin(), pages_.end(),
                           [&](const std::unique_ptr<Page>& p) { return p->name() == name; });
    if (it == pages_.end()) {
        return false;
    }
    pages_.erase(it);
    return true;
}

// Checks page, then member, then kind, so whyNot tells the first thing that failed. It may be null
// and is left untouched on success.
const DebugPanel::Member* DebugPanel::member(std::string_view page, std::string_view name,
                                             Kind kind, std::string* whyNot) const {
    auto fail = [&](std::string reason) -> const Member* {
        if (whyNot) {
            *whyNot = std::move(reason);
        }
        return nullptr;
    };
    const Page* p = findPage(page);
    if (!p) {
        return fail("no debug page '" + std::string(page) + "'");
    }
    const Member* m = p->find(name);
    if (!m) {
        return fail("debug page '" + std::string(page) + "' has no member '" + std::string(name) +
                    "'");
    }
    if (m->kind != kind) {
        return fail("debug member '" + std::string(name) + "' is " + kindName(m->kind) + ", not " +
                    kindName(kind));
    }
    return m;
}

// True means the button was found, even when it has no action to run.
bool DebugPanel::press(std::string_view page, std::string_view name, std::string* whyNot) {
    const Member* m = member(page, name, Kind::Button, whyNot);
    if (!m) {
        return false;
    }
    // A copy: the action may well change this very page.
    if (std::function<void()> action = m->action) {
        action();
    }
    return true;
}

bool DebugPanel::setInt(std::string_view page, std::string_view name, int value,
                        std::string* whyNot) {
    const Member* m = member(page, name, Kind::Int, whyNot);
    if (!m) {
        return false;
    }
    // The setter is copied because running it may change the page and destroy the member that
    // holds it. With a range of 0 to 10, a value of 15 arrives as 10.
    if (std::function<void(int)> set = m->setInt) {
        set(std::clamp(value, m->minInt, m->maxInt));
    }
    return true;
}

bool DebugPanel::setFloat(std::string_view page, std::string_view name, float value,
                          std::string* whyNot) {
    const Member* m = member(page, name, Kind::Float, whyNot);
    if (!m) {
        return false;
    }
    // NaN would pass through std::clamp, since comparisons with it are false. Positive infinity
    // also becomes the minimum here, not the maximum.
    if (!std::isfinite(value)) {
        value = m->minFloat;
    }
    if (std::function<void(float)> set = m->setFloat) {
        set(std::clamp(value, m->minFloat, m->maxFloat));
    }
    return true;
}

bool DebugPanel::setBool(std::string_view page, std::string_view name, bool value,
                         std::string* whyNot) {
    const Member* m = member(page, name, Kind::Bool, whyNot);
    if (!m) {
        return false;
    }
    // Copied for the same reason as in setInt; a switch without a setter still gives true.
    if (std::function<void(bool)> set = m->setBool) {
        set(value);
    }
    return true;
}

}  // namespace platform
