#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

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

namespace {
// The same to the bit lays out the same; comparing bits (not floats) also takes a NaN for
// itself and tells -0 from 0, which a layout may carry on differently.
bool sameFrame(const UiFrame& a, const UiFrame& b) {
    // Sixteen bytes at a time, in line: a call to memcmp costs more than the compare, and this
    // runs for every element laid out.
    using Bytes = std::uint64_t __attribute__((vector_size(16)));
    constexpr size_t kBlocks = sizeof(UiFrame) / sizeof(Bytes);
    static_assert(kBlocks * sizeof(Bytes) == sizeof(UiFrame), "UiFrame has no padding");
    auto block = [](const UiFrame& f, size_t i) {
        Bytes v;
        std::memcpy(&v, reinterpret_cast<const unsigned char*>(&f) + i * sizeof v, sizeof v);
        return v;
    };
    Bytes differ = block(a, 0) ^ block(b, 0);
    for (size_t i = 1; i < kBlocks; ++i) {
        differ |= block(a, i) ^ block(b, i);
    }
    return (differ[0] | differ[1]) == 0;
}

uint32_t size32(size_t n) {
    return static_cast<uint32_t>(n);
}

bool sameCursor(const uint32_t a[2], const uint32_t b[2]) {
    return a[0] == b[0] && a[1] == b[1];
}

void setCursor(uint32_t to[2], const uint32_t from[2]) {
    to[0] = from[0];
    to[1] = from[1];
}

// Leaves kept waiting for a reader before they are worked out anyway.
constexpr size_t kStaleKept = 32;

// Build numbers are never handed out twice, not even to another layout that comes to sit where
// a dropped one was, so a memo names one build of one layout.
uint32_t nextBuild() {
    static uint32_t last = 0;
    return ++last;
}
}  // namespace

void UiSystem::rebuild() {
    held_ = Engine::get().input().held();
    sortCanvases();
    slots_.clear();
    for (Canvas* c : order_) {
        Layout& l = layoutOf(c);
        const UiFrame root = c->syncTransform();
        // A new root frame (screen size, scaling, a world-space canvas's pose) moves everything.
        const bool sameRoot = l.built && sameFrame(l.root, root);
        bool current = sameRoot && c->transform().changedIn() < l.upToDateBelow;
        if (!current && sameRoot && patch(*c, root, l)) {
            l.upToDateBelow = Transform::generation() + 1;
            current = true;
        }
        if (!current) {
            l.entries.swap(l.prevEntries);
            l.buttons.swap(l.prevButtons);
            l.entries.clear();
            l.buttons.clear();
            // A patch that gave up may have written some elements, but an element's memo takes
            // what it was laid out in only once its whole subtree is written, so the build can
            // still copy every subtree whose memo matches.
            l.previousBelow = sameRoot ? l.upToDateBelow : 0;
            l.previousBuild = l.build;
            l.build = nextBuild();
            visit(c->transform(), nullptr, UiGroup{}, !sameRoot, &root, l);
            // The lists swap with the spare set at the next build: give the spare set room now,
            // in a frame that lays out anyway, so a later build of the same screen allocates
            // nothing.
            l.prevEntries.reserve(l.entries.capacity());
            l.prevButtons.reserve(l.buttons.capacity());
            l.root = root;
            l.built = true;
            l.upToDateBelow = Transform::generation() + 1;
        }
        // Tints follow the pointer and the buttons' own flags, so they are settled every time.
        for (const Tinted& t : l.buttons) {
            tint(t);
        }
        // Leaves that come and go while nothing reads the lists (no window) would pile up.
        if (l.stale.size() > kStaleKept) {
            settle(l);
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

// What an element puts in the lists.
constexpr auto kParts =
    static_cast<Component::Kind>(Component::kGraphicKind | Component::kButtonKind);

RectTransform* firstRect(const Transform& t) {
    for (const auto& c : t.gameObject().components()) {
        if (c->isKind(Component::kRectTransformKind)) {
            return static_cast<RectTransform*>(c.get());
        }
    }
    return nullptr;
}
}  // namespace

bool UiSystem::memoOf(const RectTransform& rt, const Layout& l, const Transform& t,
                      uint32_t build) {
    const RectTransform::LayoutMemo& m = rt.memo_;
    return m.layout == &l && m.node == &t && m.build == build;
}

void UiSystem::shiftMemo(RectTransform::LayoutMemo& m, uint32_t build, const uint32_t shift[2]) {
    m.build = build;
    for (int i = 0; i < 2; ++i) {
        // Unsigned arithmetic wraps, so adding the difference moves a range either way.
        m.begin[i] += shift[i];
        m.own[i] += shift[i];
        m.end[i] += shift[i];
    }
}

// The memos inside a subtree copied whole from the build before follow it to where it now
// stands, so a later patch can still walk into it.
void UiSystem::moveMemos(const Transform& t, const Layout& out, const uint32_t shift[2]) {
    for (const Transform* child : t.children()) {
        RectTransform* rt = firstRect(*child);
        if (child->gameObject().activeSelf() && rt && memoOf(*rt, out, *child, out.previousBuild)) {
            shiftMemo(rt->memo_, out.build, shift);
            moveMemos(*child, out, shift);
        }
    }
}

// An element laid out in the build before, with no change mark since and in the same frame and
// group, lays out as it did: its part of the lists is copied.
bool UiSystem::reuse(RectTransform& rt, const Transform& t, Layout& out) const {
    RectTransform::LayoutMemo& m = rt.memo_;
    if (!memoOf(rt, out, t, out.previousBuild) || t.changedIn() >= out.previousBelow) {
        return false;
    }
    const uint32_t shift[2] = {size32(out.entries.size()) - m.begin[0],
                               size32(out.buttons.size()) - m.begin[1]};
    copyRange(out.prevEntries, m.begin[0], m.end[0], out.entries);
    copyRange(out.prevButtons, m.begin[1], m.end[1], out.buttons);
    shiftMemo(m, out.build, shift);
    moveMemos(t, out, shift);
    return true;
}

void UiSystem::visit(Transform& t, const UiFrame* parent, UiGroup group, bool moved,
                     const UiFrame* root, Layout& out) {
    RectTransform* rt = root ? nullptr : firstRect(t);
    if (rt && !moved && reuse(*rt, t, out)) {
        return;
    }
    const uint32_t begin[2] = {size32(out.entries.size()), size32(out.buttons.size())};
    UiFrame frame;
    if (!ownPart(t, parent, group, root, Lists{out.entries, out.buttons}, frame)) {
        return;
    }
    const uint32_t own[2] = {size32(out.entries.size()), size32(out.buttons.size())};
    // The children may keep what they had when this element is laid out in what it had.
    bool childrenMoved = true;
    if (root) {
        childrenMoved = moved || !(group == out.rootInner);
        std::copy(own, own + 2, out.rootOwn);
        out.rootInner = group;
    } else if (rt && !moved && memoOf(*rt, out, t, out.previousBuild)) {
        childrenMoved = !sameFrame(rt->memo_.frame, frame) || !(rt->memo_.inner == group);
    }
    const auto& children = t.children();
    for (size_t i = 0; i < children.size(); ++i) {
        Transform* child = children[i];
        if (child->gameObject().activeSelf()) {
            visit(*child, &frame, group, childrenMoved, nullptr, out);
        }
    }
    if (rt) {
        RectTransform::LayoutMemo& m = rt->memo_;
        m.layout = &out;
        m.node = &t;
        m.build = out.build;
        m.frame = frame;
        m.stale = false;
        m.inner = group;
        std::copy(begin, begin + 2, m.begin);
        std::copy(own, own + 2, m.own);
        m.end[0] = size32(out.entries.size());
        m.end[1] = size32(out.buttons.size());
    }
}

bool UiSystem::ownPart(Transform& t, const UiFrame* parent, UiGroup& group, const UiFrame* root,
                       const Lists& to, UiFrame& frame) {
    GameObject& obj = t.gameObject();
    RectTransform* rt = nullptr;
    bool draws = false;  // a graphic or a button to put in the lists
    // The kind marks stand in for dynamic_casts: this runs for every element laid out.
    for (const auto& c : obj.components()) {
        if (c->isKind(kParts)) {
            draws = true;
        } else if (!rt && c->isKind(Component::kRectTransformKind)) {
            rt = static_cast<RectTransform*>(c.get());
        } else if (c->isKind(Component::kCanvasGroupKind)) {
            auto* g = static_cast<CanvasGroup*>(c.get());
            if (g->enabled()) {
                group.alpha *= g->alpha();
                group.blocks = group.blocks && g->blocksRaycasts();
                group.interactable = group.interactable && g->interactable();
            }
        } else if (c->isKind(Component::kCanvasKind)) {
            if (!root && !c->enabled()) {
                return false;  // a switched-off inner canvas hides its part of the tree
            }
        }
    }

    if (root) {
        frame = *root;
    } else if (rt) {
        rt->layOut(*parent, frame);
    } else {
        frame = RectTransform::placeChild(*parent, t, nullptr);
    }
    if (!draws) {
        return !to.at || sameCursor(to.at, to.end);
    }

    // The next room in a list: at its end, or at the cursor; null when the room is used up.
    auto room = [&to](auto& list, int i) -> decltype(&list[0]) {
        if (!to.at) {
            return &list.emplace_back();
        }
        if (to.at[i] >= to.end[i]) {
            return nullptr;
        }
        return &list[to.at[i]++];
    };
    for (const auto& c : obj.components()) {
        if (c->isKind(Component::kGraphicKind)) {
            if (!c->enabled()) {
                continue;
            }
            Entry* e = room(to.entries, 0);
            if (!e) {
                return false;
            }
            e->graphic = static_cast<Graphic*>(c.get());
            e->frame = frame;
            e->alpha = group.alpha;
            e->blocks = group.blocks;
        } else if (c->isKind(Component::kButtonKind)) {
            Tinted* b = room(to.buttons, 1);
            if (!b) {
                return false;
            }
            *b = Tinted{static_cast<Button*>(c.get()), group.interactable};
        }
    }
    return !to.at || sameCursor(to.at, to.end);
}

bool UiSystem::patch(Canvas& canvas, const UiFrame& root, Layout& l) {
    Cursor cur = {0, 0};
    Transform& t = canvas.transform();
    const bool itself = t.changedSelfIn() >= l.upToDateBelow;
    UiGroup inner = l.rootInner;
    if (itself) {
        UiGroup group;
        UiFrame frame;
        if (!patchOwn(t, nullptr, group, &root, l.rootOwn, l, cur, frame)) {
            return false;
        }
        inner = group;
    } else {
        setCursor(cur, l.rootOwn);
    }
    const bool moved = !(inner == l.rootInner);
    const Cursor end = {size32(l.entries.size()), size32(l.buttons.size())};
    const bool patched = itself || moved ? patchChildren(t, root, inner, moved, moved, l, cur)
                                         : walk(t, root, inner, l);
    if (!patched || (itself && !sameCursor(cur, end))) {
        return false;
    }
    l.rootInner = inner;
    return true;
}

bool UiSystem::patchOwn(Transform& t, const UiFrame* parent, UiGroup& group, const UiFrame* root,
                        const Cursor own, Layout& l, Cursor cur, UiFrame& frame) {
    if (own[0] > l.entries.size() || own[1] > l.buttons.size()) {
        return false;
    }
    return ownPart(t, parent, group, root, Lists{l.entries, l.buttons, cur, own}, frame);
}

// Laid out once, hidden since: the lists lose its part, which is only no change when the part is
// empty (else false); then the memo goes, as it no longer says where it stands.
bool UiSystem::letGo(const Transform& child, RectTransform* rt, const Layout& l) {
    if (rt && memoOf(*rt, l, child, l.build)) {
        if (!sameCursor(rt->memo_.begin, rt->memo_.end)) {
            return false;
        }
        rt->memo_.layout = nullptr;
    }
    return true;
}

// Only the children whose subtree has a new mark are looked at, each in the room its memo
// gives it; one unchanged itself is walked through, keeping its own part.
bool UiSystem::walk(Transform& t, const UiFrame& frame, const UiGroup& group, Layout& l) {
    const uint32_t since = l.upToDateBelow;
    for (Transform* child : t.children()) {
        if (child->changedIn() < since) [[likely]] {
            continue;  // nearly every child: kept short
        }
        RectTransform* rt = firstRect(*child);
        if (!child->gameObject().activeSelf()) {
            if (!letGo(*child, rt, l)) {
                return false;
            }
            continue;
        }
        if (!rt || !memoOf(*rt, l, *child, l.build)) {
            return false;
        }
        RectTransform::LayoutMemo& m = rt->memo_;
        if (child->changedSelfIn() < since) {
            if (!walk(*child, m.frame, m.inner, l)) {
                return false;
            }
            continue;
        }
        Cursor cur;
        setCursor(cur, m.begin);
        if (!relayOut(*child, *rt, frame, group, true, false, l, cur)) {
            return false;
        }
    }
    return true;
}

// Every child must stand right after the one before it, as the children may not be the ones the
// layout had (t changed itself, or all of them move). One is laid out again when it changed
// itself or when what it is laid out in moved; walked through when only something below it
// changed; and passed over when nothing in it changed. `regrouped`: the group they are laid out
// in is not the one they had (`moved` then too).
bool UiSystem::patchChildren(Transform& t, const UiFrame& frame, const UiGroup& group, bool moved,
                             bool regrouped, Layout& l, Cursor cur) {
    const uint32_t since = l.upToDateBelow;
    for (Transform* child : t.children()) {
        const bool changed = child->changedIn() >= since;
        RectTransform* rt = firstRect(*child);
        if (!child->gameObject().activeSelf()) {
            if (changed && !letGo(*child, rt, l)) {
                return false;
            }
            continue;
        }
        if (!rt || !memoOf(*rt, l, *child, l.build)) {
            return false;
        }
        RectTransform::LayoutMemo& m = rt->memo_;
        if (!sameCursor(m.begin, cur)) {
            return false;
        }
        const bool self = child->changedSelfIn() >= since;
        if (!moved && !self) {
            if (changed && !walk(*child, m.frame, m.inner, l)) {
                return false;
            }
            setCursor(cur, m.end);
            continue;
        }
        if (!relayOut(*child, *rt, frame, group, self, regrouped, l, cur)) {
            return false;
        }
    }
    return true;
}

bool UiSystem::relayOut(Transform& child, RectTransform& rt, const UiFrame& frame,
                        const UiGroup& group, bool self, bool regrouped, Layout& l, Cursor cur) {
    RectTransform::LayoutMemo& m = rt.memo_;
    // Unchanged itself and in the fade it had: its parts are the ones it had, with the same fade
    // and gates, and only their frame moved with what it is laid out in.
    const bool carried = !self && !regrouped;
    if (carried && m.own[0] > l.entries.size()) {
        return false;
    }
    if (carried && child.children().empty() && rt.keepsItsPlace(frame.rect)) {
        // Laying it out would write nothing but its frame, which can wait for a reader.
        putOff(rt, frame, l);
        setCursor(cur, m.end);
        return true;
    }
    UiGroup inner = group;
    UiFrame childFrame;
    if (carried) {
        rt.layOut(frame, childFrame);
        for (uint32_t i = m.begin[0]; i < m.own[0]; ++i) {
            l.entries[i].frame = childFrame;
        }
        setCursor(cur, m.own);
        inner = m.inner;
    } else if (!patchOwn(child, &frame, inner, nullptr, m.own, l, cur, childFrame)) {
        return false;
    }
    const bool childRegrouped = !(inner == m.inner);
    const bool childMoved = childRegrouped || !sameFrame(childFrame, m.frame);
    // Children that may not stand where they stood are checked one after the other.
    const bool childDense = childMoved || self;
    if (!child.children().empty() &&
        !(childDense ? patchChildren(child, childFrame, inner, childMoved, childRegrouped, l, cur)
                     : walk(child, childFrame, inner, l))) {
        return false;
    }
    if (childDense && !sameCursor(cur, m.end)) {
        return false;
    }
    setCursor(cur, m.end);
    m.frame = childFrame;
    m.stale = false;
    m.inner = inner;
    return true;
}

void UiSystem::putOff(RectTransform& rt, const UiFrame& parent, Layout& l) {
    RectTransform::LayoutMemo& m = rt.memo_;
    m.parent = parent;
    if (!m.stale) {
        m.stale = true;
        l.stale.push_back({&rt, rt.lifeToken()});
    }
}

void UiSystem::settle(Layout& l) {
    for (const Layout::Stale& s : l.stale) {
        if (!s.token->alive) {
            continue;
        }
        RectTransform& rt = *s.rect;
        RectTransform::LayoutMemo& m = rt.memo_;
        // A memo laid out since, or of another layout or an older build, says nothing of these
        // lists.
        if (!m.stale || !memoOf(rt, l, rt.gameObject().transform(), l.build) ||
            m.own[0] > l.entries.size()) {
            continue;
        }
        m.stale = false;
        rt.layOut(m.parent, m.frame);
        for (uint32_t i = m.begin[0]; i < m.own[0]; ++i) {
            l.entries[i].frame = m.frame;
        }
    }
    l.stale.clear();
}

void UiSystem::settle() {
    for (const Slot& slot : slots_) {
        settle(*slot.layout);
    }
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
    settle();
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
    settle();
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
