#pragma once
// The components one frame pass visits, in creation order: only those whose class has the pass's
// hook and that may run it now. Taking one out is O(1); one put back waits, unsorted, until the
// pass begins, which merges it in at a cost no larger than the walk it precedes. One put back
// during the walk, behind the component being visited, is still visited at its place in the walk.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Component;

class HookList {
  public:
    // Which entry of a component's slots this list keeps.
    explicit HookList(int slot) : slot_(slot) {}

    // Puts c in, or takes it out, so that it is listed exactly when `wanted` is.
    void set(Component* c, bool wanted) {
        if (wanted != (slotOf(c) != kNone)) {
            change(c, wanted);
        }
    }
    bool empty() const { return items_.size() == holes_ && pending_.empty(); }

    // Calls visit(c) for every listed component in creation order, including those listed during
    // the walk behind the current one and made before the walk began (registry index below
    // `end`). visit decides whether c runs: a component may be listed while it cannot.
    template <class Visit>
    void walk(size_t end, Visit&& visit);

  private:
    static constexpr uint32_t kNone = UINT32_MAX;
    static constexpr uint32_t kPendingBit = 0x80000000u;

    uint32_t& slotOf(Component* c) const { return c->listSlots_[slot_]; }
    void change(Component* c, bool wanted);
    static size_t orderOf(const Component* c);
    static bool laterMade(const Component* a, const Component* b);
    void settle();
    Component* nextAhead();

    int slot_;
    std::vector<Component*> items_;    // sorted by creation; null where taken out
    std::vector<Component*> pending_;  // put back since the last walk, in any order
    std::vector<Component*> scratch_;
    std::vector<Component*> ahead_;  // a heap, earliest first: put back during the walk
    size_t holes_ = 0;
    bool walking_ = false;
    size_t walkAt_ = 0;
    size_t walkEnd_ = 0;
};

inline size_t HookList::orderOf(const Component* c) {
    return c->registryIndex_;
}

template <class Visit>
void HookList::walk(size_t end, Visit&& visit) {
    settle();
    struct Reset {
        HookList& list;
        ~Reset() {
            list.walking_ = false;
            list.ahead_.clear();
        }
    } reset{*this};
    walking_ = true;
    walkEnd_ = end;
    // The list does not change under the walk: whatever is put back goes to pending_, and one
    // taken out leaves a hole in place, so its storage stays where it is.
    Component* const* items = items_.data();
    const size_t n = items_.size();
    size_t i = 0;
    for (;;) {
        while (i < n && !items[i]) {
            ++i;
        }
        Component* c = nullptr;
        if (!ahead_.empty() && (i == n || orderOf(ahead_.front()) < orderOf(items[i]))) {
            c = nextAhead();
        } else if (i < n) {
            c = items[i++];
        } else {
            break;
        }
        walkAt_ = orderOf(c);
        visit(c);
    }
}

}  // namespace engine
