#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WorldText.h"

namespace engine {

namespace {
// Overlay canvases draw after (above) world-space ones, then by sorting order.
bool drawsBefore(const Canvas& a, const Canvas& b) {
    if (a.worldSpace() != b.worldSpace()) {
        return a.worldSpace();
    }
    return a.sortingOrder < b.sortingOrder;
}

// The element's plane hit by a world ray, in the element's own space.
bool rayHitsPlane(const Mat4& m, const Ray& ray, Vec2& local, float& distance) {
    Vec3 ax = m.column(0).xyz(), ay = m.column(1).xyz();
    Vec3 n = cross(ax, ay);
    if (n.sqrLength() < 1e-20f) {
        return false;
    }
    // A unit normal in place of the z column keeps the matrix invertible even with no depth.
    Mat4 flat = m;
    flat.setColumn(2, Vec4(n.normalized(), 0.0f));
    Mat4 inv = flat.inverse();
    Vec3 o = inv.multiplyPoint3x4(ray.origin);
    Vec3 d = inv.multiplyVector(ray.direction);
    if (std::fabs(d.z) < 1e-9f) {
        return false;
    }
    float t = -o.z / d.z;
    if (!(t > 0.0f)) {
        return false;
    }
    local = Vec2(o.x + d.x * t, o.y + d.y * t);
    distance = t;
    return true;
}

template <class T>
void eraseOne(std::vector<T*>& v, T* x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it != v.end()) {
        v.erase(it);
    }
}
}  // namespace

// ---------------------------------------------------------------- registry

void UiSystem::addCanvas(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) {
        canvases_.push_back(c);
    }
}

void UiSystem::removeCanvas(Canvas* c) {
    eraseOne(canvases_, c);
    std::erase_if(layouts_, [c](const auto& l) { return l->canvas == c; });
}

void UiSystem::addWorldText(WorldText* t) {
    if (std::find(worldTexts_.begin(), worldTexts_.end(), t) == worldTexts_.end()) {
        worldTexts_.push_back(t);
    }
}

void UiSystem::removeWorldText(WorldText* t) {
    eraseOne(worldTexts_, t);
}

// ---------------------------------------------------------------- layout

void UiSystem::sortCanvases() {
    order_.clear();
    for (Canvas* c : canvases_) {
        if (c->activeAndEnabled() && c->isRoot()) {
            order_.push_back(c);
        }
    }
    // Insertion sort: stable, allocation-free, and there are only a handful of canvases.
    for (size_t i = 1; i < order_.size(); ++i) {
        Canvas* c = order_[i];
        size_t j = i;
        while (j > 0 && drawsBefore(*c, *order_[j - 1])) {
            order_[j] = order_[j - 1];
            --j;
        }
        order_[j] = c;
    }
}

void UiSystem::canvases(std::vector<Canvas*>& out) {
    sortCanvases();
    out = order_;
}

UiSystem::Layout& UiSystem::layoutOf(Canvas* c) {
    for (const auto& l : layouts_) {
        if (l->canvas == c) {
            return *l;
        }
    }
    layouts_.push_back(std::make_unique<Layout>());
    layouts_.back()->canvas = c;
    return *layouts_.back();
}

// Nothing under the canvas changed since its layout: no change mark, the same root frame (screen
// size, scaling, a world-space canvas's pose), and the same fields that are set directly.
bool UiSystem::upToDate(const Layout& l, const UiFrame& root) const {
    if (!l.built || l.canvas->transform().changedIn() >= l.upToDateBelow ||
        !(l.root.matrix == root.matrix) || !(l.root.rect == root.rect)) {
        return false;
    }
    return printsHold(l.rects, 0, static_cast<uint32_t>(l.rects.size()), l.groups, 0,
                      static_cast<uint32_t>(l.groups.size()));
}

namespace {
uint64_t bitsOf(const Vec2& v) {
    return std::bit_cast<uint64_t>(v);
}
}  // namespace

// The same to the bit lays out the same; comparing bits (not floats) also takes a NaN for
// itself, and costs no branch per field, which matters as every frame with a change reads them.
bool UiSystem::printsHold(const std::vector<RectPrint>& rects, uint32_t rectsFrom,
                          uint32_t rectsTo, const std::vector<GroupPrint>& groups,
                          uint32_t groupsFrom, uint32_t groupsTo) {
    for (uint32_t i = rectsFrom; i < rectsTo; ++i) {
        const RectPrint& p = rects[i];
        const RectTransform& rt = *p.rt;
        if (((bitsOf(p.anchorMin) ^ bitsOf(rt.anchorMin)) |
             (bitsOf(p.anchorMax) ^ bitsOf(rt.anchorMax)) | (bitsOf(p.pivot) ^ bitsOf(rt.pivot)) |
             (bitsOf(p.sizeDelta) ^ bitsOf(rt.sizeDelta))) != 0) {
            return false;
        }
    }
    for (uint32_t i = groupsFrom; i < groupsTo; ++i) {
        const GroupPrint& p = groups[i];
        if (p.blocks != p.group->blocksRaycasts || p.interactable != p.group->interactable) {
            return false;
        }
    }
    return true;
}

void UiSystem::rebuild() {
    held_ = Engine::get().input().held();
    sortCanvases();
    slots_.clear();
    for (Canvas* c : order_) {
        Layout& l = layoutOf(c);
        const UiFrame root = c->syncTransform();
        const bool sameRoot = l.built && l.root.matrix == root.matrix && l.root.rect == root.rect;
        bool current = upToDate(l, root);
        if (!current && sameRoot && patch(*c, root, l)) {
            l.upToDateBelow = Transform::generation() + 1;
            current = true;
        }
        if (!current) {
            l.entries.swap(l.prevEntries);
            l.buttons.swap(l.prevButtons);
            l.rects.swap(l.prevRects);
            l.groups.swap(l.prevGroups);
            l.entries.clear();
            l.buttons.clear();
            l.rects.clear();
            l.groups.clear();
            // A new root frame moves everything: nothing of the build before is kept. Nor is
            // anything after a patch that gave up once it had written an element that carries
            // no change mark: the build would take that element for unchanged and copy it.
            l.previousBelow = sameRoot && !l.patchWroteUnmarked ? l.upToDateBelow : 0;
            l.patchWroteUnmarked = false;
            ++l.builds;
            visit(c->transform(), nullptr, Group{}, &root, l);
            // The lists swap with the spare set at the next build: give the spare set room now,
            // in a frame that lays out anyway, so a later build of the same screen allocates
            // nothing.
            l.prevEntries.reserve(l.entries.capacity());
            l.prevButtons.reserve(l.buttons.capacity());
            l.prevRects.reserve(l.rects.capacity());
            l.prevGroups.reserve(l.groups.capacity());
            // Likewise the room a patch needs for one element's own part.
            constexpr size_t kOwnPart = 8;
            ownEntries_.reserve(kOwnPart);
            ownButtons_.reserve(kOwnPart);
            ownRects_.reserve(kOwnPart);
            ownGroups_.reserve(kOwnPart);
            l.root = root;
            l.built = true;
            l.upToDateBelow = Transform::generation() + 1;
        }
        // Tints follow the pointer and the buttons' own flags, so they are settled every time.
        for (const Tinted& t : l.buttons) {
            tint(t);
        }
        slots_.push_back({c, &l});
    }
    Transform::nextGeneration();
}

void UiSystem::tint(const Tinted& t) const {
    Button* b = t.button;
    Graphic* target = b->target();
    if (b->enabled() && b->tintTarget && target) {
        bool usable = b->interactable && t.groupInteractable;
        target->setTint(!usable                          ? b->disabledTint
                        : (held_ && pressed_.get() == b) ? b->pressedTint
                                                         : Color::white());
    }
}

namespace {
template <class T>
void copyRange(const std::vector<T>& from, uint32_t begin, uint32_t end, std::vector<T>& to) {
    to.insert(to.end(), from.begin() + begin, from.begin() + end);
}
}  // namespace

// An element laid out in the build before, with no change mark since, the same frame and group
// above it and the same fields below it, lays out as it did: its part of the lists is copied.
bool UiSystem::reuse(RectTransform& rt, const Transform& t, const UiFrame& parent,
                     const Group& group, Layout& out) const {
    const RectTransform::LayoutMemo& m = rt.memo_;
    if (m.layout != &out || m.node != &t || m.build + 1 != out.builds ||
        t.changedIn() >= out.previousBelow || !(m.parent.matrix == parent.matrix) ||
        !(m.parent.rect == parent.rect) || m.alpha != group.alpha || m.blocks != group.blocks ||
        m.interactable != group.interactable) {
        return false;
    }
    if (!printsHold(out.prevRects, m.begin[2], m.end[2], out.prevGroups, m.begin[3], m.end[3])) {
        return false;
    }
    RectTransform::LayoutMemo& memo = rt.memo_;
    const uint32_t begin[4] = {
        static_cast<uint32_t>(out.entries.size()), static_cast<uint32_t>(out.buttons.size()),
        static_cast<uint32_t>(out.rects.size()), static_cast<uint32_t>(out.groups.size())};
    copyRange(out.prevEntries, m.begin[0], m.end[0], out.entries);
    copyRange(out.prevButtons, m.begin[1], m.end[1], out.buttons);
    copyRange(out.prevRects, m.begin[2], m.end[2], out.rects);
    copyRange(out.prevGroups, m.begin[3], m.end[3], out.groups);
    const uint32_t end[4] = {
        static_cast<uint32_t>(out.entries.size()), static_cast<uint32_t>(out.buttons.size()),
        static_cast<uint32_t>(out.rects.size()), static_cast<uint32_t>(out.groups.size())};
    std::copy(begin, begin + 4, memo.begin);
    std::copy(end, end + 4, memo.end);
    memo.build = out.builds;
    return true;
}

void UiSystem::visit(Transform& t, const UiFrame* parent, Group group, const UiFrame* root,
                     Layout& out) {
    GameObject& obj = t.gameObject();
    if (!root) {
        for (const auto& c : obj.components()) {
            if (c->isKind(Component::kRectTransformKind)) {
                if (reuse(static_cast<RectTransform&>(*c), t, *parent, group, out)) {
                    return;
                }
                break;
            }
        }
    }
    const uint32_t begin[4] = {
        static_cast<uint32_t>(out.entries.size()), static_cast<uint32_t>(out.buttons.size()),
        static_cast<uint32_t>(out.rects.size()), static_cast<uint32_t>(out.groups.size())};
    const Group above = group;
    RectTransform* rt = nullptr;
    UiFrame frame;
    if (!ownPart(t, parent, group, root, Lists{out.entries, out.buttons, out.rects, out.groups},
                 frame, rt)) {
        return;
    }

    const auto& children = t.children();
    for (size_t i = 0; i < children.size(); ++i) {
        Transform* child = children[i];
        if (child->gameObject().activeSelf()) {
            visit(*child, &frame, group, nullptr, out);
        }
    }
    if (rt && !root) {
        RectTransform::LayoutMemo& m = rt->memo_;
        m.layout = &out;
        m.node = &t;
        m.build = out.builds;
        m.parent = *parent;
        m.alpha = above.alpha;
        m.blocks = above.blocks;
        m.interactable = above.interactable;
        std::copy(begin, begin + 4, m.begin);
        m.end[0] = static_cast<uint32_t>(out.entries.size());
        m.end[1] = static_cast<uint32_t>(out.buttons.size());
        m.end[2] = static_cast<uint32_t>(out.rects.size());
        m.end[3] = static_cast<uint32_t>(out.groups.size());
    }
}

bool UiSystem::ownPart(Transform& t, const UiFrame* parent, Group& group, const UiFrame* root,
                       Lists to, UiFrame& frame, RectTransform*& rt) {
    GameObject& obj = t.gameObject();
    rt = nullptr;
    // The kind marks stand in for dynamic_casts: this runs for every element every frame.
    for (const auto& c : obj.components()) {
        if (c->isKind(Component::kRectTransformKind)) {
            auto* r = static_cast<RectTransform*>(c.get());
            to.rects.push_back({r, r->anchorMin, r->anchorMax, r->pivot, r->sizeDelta});
            if (!rt) {
                rt = r;
            }
        }
        if (c->isKind(Component::kCanvasGroupKind)) {
            auto* g = static_cast<CanvasGroup*>(c.get());
            to.groups.push_back({g, g->blocksRaycasts, g->interactable});
            if (g->enabled()) {
                group.alpha *= g->alpha();
                group.blocks = group.blocks && g->blocksRaycasts;
                group.interactable = group.interactable && g->interactable;
            }
        } else if (c->isKind(Component::kCanvasKind)) {
            if (!root && !c->enabled()) {
                return false;  // a switched-off inner canvas hides its part of the tree
            }
        }
    }

    if (root) {
        frame = *root;
    } else {
        if (rt) {
            rt->syncTransform(*parent);
        }
        frame = RectTransform::placeChild(*parent, t, rt);
    }

    for (const auto& c : obj.components()) {
        if (c->isKind(Component::kGraphicKind)) {
            if (c->enabled()) {
                to.entries.push_back(
                    {static_cast<Graphic*>(c.get()), frame, group.alpha, group.blocks});
            }
        } else if (c->isKind(Component::kButtonKind)) {
            to.buttons.push_back({static_cast<Button*>(c.get()), group.interactable});
        }
    }
    return true;
}

namespace {
RectTransform* firstRect(const Transform& t) {
    for (const auto& c : t.gameObject().components()) {
        if (c->isKind(Component::kRectTransformKind)) {
            return static_cast<RectTransform*>(c.get());
        }
    }
    return nullptr;
}

bool sameCursor(const uint32_t a[4], const uint32_t b[4]) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

// Writes `from` over to[at...] when it takes exactly the room up to `end`.
template <class T>
bool overwrite(const std::vector<T>& from, std::vector<T>& to, uint32_t& at, uint32_t end) {
    if (end < at || end - at != from.size() || end > to.size()) {
        return false;
    }
    std::copy(from.begin(), from.end(), to.begin() + at);
    at = end;
    return true;
}
}  // namespace

bool UiSystem::patch(Canvas& canvas, const UiFrame& root, Layout& l) {
    uint32_t cur[4] = {0, 0, 0, 0};
    const uint32_t end[4] = {
        static_cast<uint32_t>(l.entries.size()), static_cast<uint32_t>(l.buttons.size()),
        static_cast<uint32_t>(l.rects.size()), static_cast<uint32_t>(l.groups.size())};
    Group group;
    UiFrame frame;
    if (patchOwn(canvas.transform(), nullptr, group, &root, end, l, cur, frame) &&
        patchChildren(canvas.transform(), frame, group, l, cur) && sameCursor(cur, end)) {
        l.patchWroteUnmarked = false;
        return true;
    }
    return false;
}

// The element's own part, laid out again and written where the build had it: in front of its
// first child's part, or of `end` when it has none.
bool UiSystem::patchOwn(Transform& t, const UiFrame* parent, Group& group, const UiFrame* root,
                        const uint32_t end[4], Layout& l, uint32_t cur[4], UiFrame& frame) {
    ownEntries_.clear();
    ownButtons_.clear();
    ownRects_.clear();
    ownGroups_.clear();
    RectTransform* rt = nullptr;
    if (!ownPart(t, parent, group, root, Lists{ownEntries_, ownButtons_, ownRects_, ownGroups_},
                 frame, rt)) {
        return false;
    }
    // An element with a change mark is laid out again by any build after a patch that gives
    // up; one without (a field set directly, a new frame from above) may not be.
    if (t.changedIn() < l.upToDateBelow) {
        l.patchWroteUnmarked = true;
    }
    const uint32_t* own = end;
    for (const Transform* child : t.children()) {
        if (child->gameObject().activeSelf()) {
            const RectTransform* first = firstRect(*child);
            if (!first || first->memo_.layout != &l || first->memo_.node != child ||
                first->memo_.build != l.builds) {
                return false;
            }
            own = first->memo_.begin;
            break;
        }
    }
    return overwrite(ownEntries_, l.entries, cur[0], own[0]) &&
           overwrite(ownButtons_, l.buttons, cur[1], own[1]) &&
           overwrite(ownRects_, l.rects, cur[2], own[2]) &&
           overwrite(ownGroups_, l.groups, cur[3], own[3]);
}

bool UiSystem::patchChildren(Transform& t, const UiFrame& frame, const Group& group, Layout& l,
                             uint32_t cur[4]) {
    for (Transform* child : t.children()) {
        if (!child->gameObject().activeSelf()) {
            continue;
        }
        RectTransform* rt = firstRect(*child);
        if (!rt) {
            return false;
        }
        RectTransform::LayoutMemo& m = rt->memo_;
        if (m.layout != &l || m.node != child || m.build != l.builds || !sameCursor(m.begin, cur)) {
            return false;
        }
        if (child->changedIn() < l.upToDateBelow && m.parent.matrix == frame.matrix &&
            m.parent.rect == frame.rect && m.alpha == group.alpha && m.blocks == group.blocks &&
            m.interactable == group.interactable &&
            printsHold(l.rects, m.begin[2], m.end[2], l.groups, m.begin[3], m.end[3])) {
            std::copy(m.end, m.end + 4, cur);
            continue;
        }
        Group inner = group;
        UiFrame childFrame;
        if (!patchOwn(*child, &frame, inner, nullptr, m.end, l, cur, childFrame) ||
            !patchChildren(*child, childFrame, inner, l, cur) || !sameCursor(cur, m.end)) {
            return false;
        }
        m.parent = frame;
        m.alpha = group.alpha;
        m.blocks = group.blocks;
        m.interactable = group.interactable;
    }
    return true;
}

// ---------------------------------------------------------------- ray casts

bool UiSystem::hitTest(const Slot& slot, const Entry& e, const Vec2& p, const Ray* ray,
                       UiHit& hit) const {
    Vec2 local;
    if (!slot.canvas->worldSpace()) {
        if (!e.frame.toLocal(p, local) || !e.frame.rect.contains(local)) {
            return false;
        }
        hit = {e.graphic, slot.canvas, Vec3(p.x, p.y, 0.0f), 0.0f};
        return true;
    }
    float distance = 0;
    if (!ray || !rayHitsPlane(e.frame.matrix, *ray, local, distance) ||
        !e.frame.rect.contains(local)) {
        return false;
    }
    hit = {e.graphic, slot.canvas, ray->getPoint(distance), distance};
    return true;
}

void UiSystem::raycast(const Vec2& screenPoint, std::vector<UiHit>& out) {
    out.clear();
    rebuild();
    for (size_t s = slots_.size(); s-- > 0;) {
        const Slot& slot = slots_[s];
        Ray ray;
        bool haveRay = slot.canvas->worldSpace() && slot.canvas->screenToRay(screenPoint, ray);
        if (slot.canvas->worldSpace() && !haveRay) {
            continue;
        }
        const std::vector<Entry>& entries = slot.layout->entries;
        for (size_t i = entries.size(); i-- > 0;) {
            const Entry& e = entries[i];
            UiHit hit;
            if (e.blocks && e.graphic->raycastTarget &&
                hitTest(slot, e, screenPoint, haveRay ? &ray : nullptr, hit)) {
                out.push_back(hit);
            }
        }
    }
}

bool UiSystem::overUi(const Vec2& screenPoint) {
    raycast(screenPoint, hits_);
    return !hits_.empty();
}

// ---------------------------------------------------------------- pointer routing

Button* UiSystem::buttonOf(const Graphic& g, const Canvas& canvas) const {
    for (const Transform* t = &g.transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            if (c->isKind(Component::kButtonKind) && c->enabled()) {
                return static_cast<Button*>(c.get());
            }
        }
        if (t == &canvas.transform()) {
            break;
        }
    }
    return nullptr;
}

bool UiSystem::pressAt(const Vec2& p) {
    raycast(p, hits_);
    pressOnUi_ = !hits_.empty();
    Button* b = pressOnUi_ ? buttonOf(*hits_[0].graphic, *hits_[0].canvas) : nullptr;
    pressed_ = b && b->isInteractable() ? b : nullptr;
    if (pressed_) {
        selected_ = pressed_;
    }
    return pressed_.alive();
}

bool UiSystem::releaseAt(const Vec2& p) {
    Button* b = pressed_.get();
    pressed_ = nullptr;
    if (!b || !b->isInteractable()) {
        return false;
    }
    raycast(p, hits_);
    if (hits_.empty() || buttonOf(*hits_[0].graphic, *hits_[0].canvas) != b) {
        return false;
    }
    b->onClick.invoke();
    return true;
}

void UiSystem::afterInput() {
    const Input& in = Engine::get().input();
    if (in.up()) {
        releaseAt(in.position());
    }
    if (in.down()) {
        pressAt(in.position());
    } else if (!in.held() && !in.up()) {
        pressOnUi_ = false;  // kept through the release frame, so the game can skip that too
    }
}

void UiSystem::beforeDraw() {
    rebuild();
}

void UiSystem::sceneUnloading() {
    pressed_ = nullptr;
    selected_ = nullptr;
    pressOnUi_ = false;
}

// ---------------------------------------------------------------- scripts

Button* UiSystem::findControl(std::string_view name, bool includeInactive) const {
    std::vector<Button*> all;
    Engine::get().findAll<Button>(all, includeInactive);
    for (Button* b : all) {
        if (b->gameObject().name() == name) {
            return b;
        }
    }
    return nullptr;
}

bool UiSystem::centreOf(const Button& b, Vec2& out) const {
    const Graphic* g = b.target();
    const Transform& t = g && !b.getComponent<RectTransform>() ? g->transform() : b.transform();
    const Canvas* c = Canvas::root(t);
    if (!c) {
        return false;
    }
    UiFrame f = RectTransform::frameOf(t);
    if (!c->worldSpace()) {
        out = f.toCanvas(f.rect.center());
        return true;
    }
    Vec2 centre = f.rect.center();
    return c->worldToScreen(f.matrix.multiplyPoint3x4(Vec3(centre.x, centre.y, 0.0f)), out);
}

bool UiSystem::click(Button& button, std::string* whyNot) {
    auto fail = [&](std::string reason) {
        if (whyNot) {
            *whyNot = std::move(reason);
        }
        return false;
    };
    const std::string& name = button.gameObject().name();
    if (!button.gameObject().activeInHierarchy()) {
        return fail("button '" + name + "' is inactive");
    }
    if (!button.enabled()) {
        return fail("button '" + name + "' is disabled");
    }
    Canvas* canvas = Canvas::root(button.transform());
    if (!canvas || !canvas->activeAndEnabled()) {
        return fail("button '" + name + "' is not on a live canvas");
    }
    if (!button.isInteractable()) {
        return fail("button '" + name + "' is not interactable");
    }
    Vec2 at;
    if (!centreOf(button, at)) {
        return fail("button '" + name + "' is not in view of a camera");
    }
    raycast(at, hits_);
    if (hits_.empty()) {
        return fail("button '" + name + "' cannot be hit (no tappable graphic under its centre)");
    }
    Button* top = buttonOf(*hits_[0].graphic, *hits_[0].canvas);
    if (top != &button) {
        return fail("button '" + name + "' is covered by '" +
                    hits_[0].graphic->gameObject().name() + "'");
    }
    pressAt(at);
    if (!releaseAt(at)) {
        return fail("button '" + name + "' did not take the click");
    }
    pressOnUi_ = false;
    return true;
}

// ---------------------------------------------------------------- drawing

void UiSystem::collectDrawList(std::vector<UiDrawItem>& out) {
    out.clear();
    rebuild();
    for (const Slot& slot : slots_) {
        bool world = slot.canvas->worldSpace();
        for (const Entry& e : slot.layout->entries) {
            UiDrawItem item;
            item.canvas = slot.canvas;
            item.graphic = e.graphic;
            item.worldSpace = world;
            item.localRect = e.frame.rect;
            item.matrix = e.frame.matrix;
            item.color = e.graphic->color() * e.graphic->tint();
            item.color.a *= e.alpha;
            if (!(item.color.a > 0.0f) || !e.graphic->describe(item)) {
                continue;
            }
            UiFrame drawn{item.matrix, item.localRect};
            item.rect = world ? item.localRect : drawn.bounds();
            if (item.kind == UiDrawItem::Kind::Text && !world) {
                item.fontSize *= item.matrix.column(1).xyz().length();
            }
            out.push_back(item);
        }
    }
}

void UiSystem::collectWorldTexts(std::vector<const WorldText*>& out) const {
    out.clear();
    for (const WorldText* t : worldTexts_) {
        if (t->activeAndEnabled() && !t->text().empty()) {
            out.push_back(t);
        }
    }
}

}  // namespace engine
