#include "engine/ui/RectTransform.h"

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
}  // namespace

Vec2 RectTransform::anchoredPosition() const {
    if (!written_) {
        return anchoredPosition_;
    }
    Vec3 local = transform().localPosition();
    return anchoredPosition_ + (Vec2(local.x, local.y) - writtenLocal_);
}

void RectTransform::setAnchoredPosition(const Vec2& p) {
    anchoredPosition_ = p;
    written_ = false;
    const Transform* parent = transform().parent();
    if (parent && Canvas::root(*parent)) {
        syncTransform(frameOf(*parent));
    }
}

void RectTransform::stretchToParent() {
    anchorMin = Vec2(0.0f, 0.0f);
    anchorMax = Vec2(1.0f, 1.0f);
    sizeDelta = Vec2(0.0f, 0.0f);
    setAnchoredPosition(Vec2(0.0f, 0.0f));
}

Vec2 RectTransform::anchorReference(const Rect& parentRect) const {
    Vec2 lo = parentRect.position() + parentRect.size() * anchorMin;
    Vec2 hi = parentRect.position() + parentRect.size() * anchorMax;
    return lo + (hi - lo) * pivot;
}

Vec2 RectTransform::ownRect(const Rect& parentRect) const {
    return parentRect.size() * (anchorMax - anchorMin) + sizeDelta;
}

Vec2 RectTransform::pivotIn(const Rect& parentRect) const {
    return anchorReference(parentRect) + anchoredPosition();
}

UiFrame RectTransform::placeChild(const UiFrame& parent, const Transform& child,
                                  const RectTransform* rt) {
    if (!rt) {
        return {parent.matrix * child.localMatrix(), parent.rect};
    }
    Vec2 at = rt->pivotIn(parent.rect);
    Vec2 sz = rt->ownRect(parent.rect);
    Mat4 local = Mat4::trs(Vec3(at.x, at.y, child.localPosition().z), child.localRotation(),
                           child.localScale());
    return {parent.matrix * local, Rect(-rt->pivot * sz, sz)};
}

void RectTransform::syncTransform(const UiFrame& parent) {
    Vec2 at = pivotIn(parent.rect);
    anchoredPosition_ = anchoredPosition();
    Transform& t = transform();
    t.setLocalPosition(Vec3(at.x, at.y, t.localPosition().z));
    writtenLocal_ = at;
    written_ = true;
}

UiFrame RectTransform::frameOf(const Transform& t) {
    if (const Canvas* top = Canvas::root(t)) {
        return frameBelow(t, *top);
    }
    const RectTransform* rt = t.gameObject().getComponent<RectTransform>();
    Vec2 sz = rt ? rt->sizeDelta : Vec2();
    Vec2 pv = rt ? rt->pivot : Vec2(0.5f, 0.5f);
    return {t.localToWorld(), Rect(-pv * sz, sz)};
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
