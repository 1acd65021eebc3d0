#include "engine/ui/RectTransform.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
// Frames below the outermost canvas, from the top down, through a recursion up the chain.
UiFrame frameBelow(const Transform& t, const Canvas& top) {
    if (&t == &top.transform() || !t.parent()) {
        return top.rootFrame();
    }
    UiFrame parent = frameBelow(*t.parent(), top);
    return RectTransform::placeChild(parent, t, t.gameObject().getComponent<RectTransform>());
}

// The same for the rectangles alone.
Rect rectBelow(const Transform& t, const Canvas& top) {
    if (&t == &top.transform() || !t.parent()) {
        return top.rootRect();
    }
    Rect parent = rectBelow(*t.parent(), top);
    const RectTransform* rt = t.gameObject().getComponent<RectTransform>();
    return rt ? rt->rectIn(parent) : parent;
}

// No infinity and no NaN: no exponent of all ones, which alone carries into the top bit when
// one more is added to it. Without branches, so the checks run side by side.
bool finite(const float* v, int n) {
    std::uint32_t carried = 0;
    for (int i = 0; i < n; ++i) {
        carried |= (std::bit_cast<std::uint32_t>(v[i]) & 0x7f800000u) + 0x00800000u;
    }
    return (carried & 0x80000000u) == 0;
}

// A matrix column as four lanes, so a column is worked out in one step on every target that has
// vector registers (and lane by lane elsewhere), with the same operations in the same order.
using Column = float __attribute__((vector_size(16)));
using ColumnBits = std::uint32_t __attribute__((vector_size(16)));

Column columnOf(const Mat4& m, int c) {
    Column v;
    std::memcpy(&v, m.m + 4 * c, sizeof v);
    return v;
}

// finite() for the four columns at once.
bool finite(const Column (&a)[4]) {
    auto carry = [](const Column& c) {
        return (std::bit_cast<ColumnBits>(c) & 0x7f800000u) + 0x00800000u;
    };
    const ColumnBits carried = (carry(a[0]) | carry(a[1])) | (carry(a[2]) | carry(a[3]));
    return ((carried[0] | carried[1] | carried[2] | carried[3]) & 0x80000000u) == 0;
}

// parent * Mat4::trs(position, rotation, scale), to the bit, put in `out` (which may be the
// parent). Without a turn, and with finite numbers, the turn-and-scale part of trs holds only the
// scales and zeros; a term with a zero then adds nothing to a sum begun at +0, nor turns its
// sign, so those terms are left out. Nearly every UI element is placed so, and often.
void place(const Mat4& parent, const Vec3& position, const Quat& rotation, const Vec3& scale,
           Mat4& out) {
    const float s[3] = {scale.x, scale.y, scale.z};
    const Column a[4] = {columnOf(parent, 0), columnOf(parent, 1), columnOf(parent, 2),
                         columnOf(parent, 3)};
    if (!(rotation.x == 0.0f && rotation.y == 0.0f && rotation.z == 0.0f && rotation.w == 1.0f) ||
        !finite(s, 3) || !finite(a)) {
        out = parent * Mat4::trs(position, rotation, scale);
        return;
    }
    const Column zero = {};
    const Column r[4] = {zero + a[0] * s[0], zero + a[1] * s[1], zero + a[2] * s[2],
                         zero + a[0] * position.x + a[1] * position.y + a[2] * position.z + a[3]};
    std::memcpy(out.m, r, sizeof r);
}

Mat4 placed(const Mat4& parent, const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Mat4 r;
    place(parent, position, rotation, scale, r);
    return r;
}

// Outside any canvas an element is its own size about its pivot.
Rect looseRect(const RectTransform* rt) {
    Vec2 sz = rt ? rt->sizeDelta() : Vec2();
    Vec2 pv = rt ? rt->pivot() : Vec2(0.5f, 0.5f);
    return Rect(-pv * sz, sz);
}
}  // namespace

Vec2 RectTransform::anchoredPosition() const {
    if (!written_) {
        return anchoredPosition_;
    }
    Vec3 local = gameObject().transform().localPosition();
    return anchoredPosition_ + (Vec2(local.x, local.y) - writtenLocal_);
}

void RectTransform::setAnchoredPosition(const Vec2& p) {
    anchoredPosition_ = p;
    written_ = false;
    markChanged();
    const Transform* parent = transform().parent();
    if (parent && Canvas::root(*parent)) {
        syncTransform(rectOf(*parent));
    }
}

void RectTransform::stretchToParent() {
    setAnchors(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
    setSizeDelta(Vec2(0.0f, 0.0f));
    setAnchoredPosition(Vec2(0.0f, 0.0f));
}

Vec2 RectTransform::anchorReference(const Rect& parentRect) const {
    Vec2 lo = parentRect.position() + parentRect.size() * anchorMin_;
    Vec2 hi = parentRect.position() + parentRect.size() * anchorMax_;
    return lo + (hi - lo) * pivot_;
}

Vec2 RectTransform::ownRect(const Rect& parentRect) const {
    return parentRect.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Vec2 RectTransform::pivotIn(const Rect& parentRect) const {
    return anchorReference(parentRect) + anchoredPosition();
}

Rect RectTransform::rectIn(const Rect& parentRect) const {
    Vec2 sz = ownRect(parentRect);
    return Rect(-pivot_ * sz, sz);
}

UiFrame RectTransform::placeChild(const UiFrame& parent, const Transform& child,
                                  const RectTransform* rt) {
    if (!rt) {
        return {
            placed(parent.matrix, child.localPosition(), child.localRotation(), child.localScale()),
            parent.rect};
    }
    return rt->placeAt(parent, child, rt->pivotIn(parent.rect));
}

UiFrame RectTransform::placeAt(const UiFrame& parent, const Transform& child,
                               const Vec2& at) const {
    return {placed(parent.matrix, Vec3(at.x, at.y, child.localPosition().z), child.localRotation(),
                   child.localScale()),
            rectIn(parent.rect)};
}

Vec2 RectTransform::syncTransform(const Rect& parentRect) {
    Vec2 reference = anchorReference(parentRect);
    Vec2 offset = anchoredPosition();
    Vec2 at = reference + offset;
    anchoredPosition_ = offset;
    Transform& t = gameObject().transform();
    t.setLocalPosition(Vec3(at.x, at.y, t.localPosition().z));
    writtenLocal_ = at;
    written_ = true;
    // What pivotIn reads from here on, to the bit (the offset comes back through the
    // transform's position, at - at later), without reading it all again.
    return reference + (offset + (at - at));
}

// Flattened: it runs for every element laid out, and its small steps cost more to call than to do.
[[gnu::flatten]] void RectTransform::layOut(const UiFrame& parent, UiFrame& out) {
    const Vec2 at = syncTransform(parent.rect);
    const Transform& t = gameObject().transform();
    out.rect = rectIn(parent.rect);
    place(parent.matrix, Vec3(at.x, at.y, t.localPosition().z), t.localRotation(), t.localScale(),
          out.matrix);
}

bool RectTransform::keepsItsPlace(const Rect& parentRect) const {
    // syncTransform reads the offset as anchoredPosition_ + (local - writtenLocal_). With the
    // transform where it was put (local == writtenLocal_, finite) the difference is +0, and
    // adding +0 keeps a finite offset to the bit unless it is -0. The pivot's place is then the
    // reference plus that offset: where it already stands, so nothing is written anew.
    const auto bits = [](const Vec2& v) { return std::bit_cast<std::uint64_t>(v); };
    const Vec3& local = gameObject().transform().localPosition();
    const float kept[4] = {writtenLocal_.x, writtenLocal_.y, anchoredPosition_.x,
                           anchoredPosition_.y};
    constexpr std::uint32_t kMinusZero = 0x80000000u;
    if (!written_ || bits(Vec2(local.x, local.y)) != bits(writtenLocal_) || !finite(kept, 4) ||
        std::bit_cast<std::uint32_t>(anchoredPosition_.x) == kMinusZero ||
        std::bit_cast<std::uint32_t>(anchoredPosition_.y) == kMinusZero) {
        return false;
    }
    return bits(anchorReference(parentRect) + anchoredPosition_) == bits(writtenLocal_);
}

UiFrame RectTransform::frameOf(const Transform& t) {
    if (const Canvas* top = Canvas::root(t)) {
        return frameBelow(t, *top);
    }
    return {t.localToWorld(), looseRect(t.gameObject().getComponent<RectTransform>())};
}

Rect RectTransform::rectOf(const Transform& t) {
    if (const Canvas* top = Canvas::root(t)) {
        return rectBelow(t, *top);
    }
    return looseRect(t.gameObject().getComponent<RectTransform>());
}

UiFrame RectTransform::frame() const {
    return frameOf(transform());
}

Canvas* RectTransform::canvas() const {
    return Canvas::root(transform());
}

Rect RectTransform::screenRect() const {
    UiFrame f = frame();
    const Canvas* c = canvas();
    if (!c || !c->worldSpace()) {
        return f.bounds();
    }
    const Rect& r = f.rect;
    Vec2 corners[4] = {r.min(), r.max(), {r.xMin(), r.yMax()}, {r.xMax(), r.yMin()}};
    Vec2 lo, hi;
    for (int i = 0; i < 4; ++i) {
        Vec2 s;
        if (!c->worldToScreen(f.matrix.multiplyPoint3x4(Vec3(corners[i].x, corners[i].y, 0)), s)) {
            return Rect();
        }
        lo = i == 0 ? s : min(lo, s);
        hi = i == 0 ? s : max(hi, s);
    }
    return Rect::fromMinMax(lo, hi);
}

Vec2 RectTransform::screenPosition() const {
    UiFrame f = frame();
    const Canvas* c = canvas();
    if (!c || !c->worldSpace()) {
        return f.toCanvas(Vec2());
    }
    Vec2 s;
    return c->worldToScreen(f.matrix.translation(), s) ? s : Vec2();
}

bool RectTransform::setScreenPosition(const Vec2& screenPoint) {
    const Canvas* c = canvas();
    const Transform* parent = transform().parent();
    if (!c || c->worldSpace() || !parent || c == getComponent<Canvas>()) {
        Log::warn("'{}' can only be placed on the screen inside an overlay canvas",
                  gameObject().name());
        return false;
    }
    UiFrame pf = frameOf(*parent);
    Vec2 local;
    if (!pf.toLocal(screenPoint, local)) {
        return false;
    }
    setAnchoredPosition(local - anchorReference(pf.rect));
    return true;
}

}  // namespace engine
