/*
 * Works out a canvas's scale and frame, places its object, and finds canvases up the transform
 * hierarchy. For an overlay canvas, overlay() turns the screen size, insets, scaling fields and
 * pivot into a cached result that the size and frame queries read and syncTransform() writes to
 * the object. A world-space canvas bypasses that cache and uses its own transform and
 * RectTransform. While enabled, a canvas is registered with the UiSystem.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include "engine/render/Camera.h"

namespace engine {

namespace {
// Compares bits so that a NaN field matches itself; with == it would force the overlay to be
// worked out again on every call. 0 and -0 count as different, which costs one extra pass.
bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
bool sameBits(const Vec2& a, const Vec2& b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y);
}

float overlayScale(float w, float h, bool shorterSide, float matchWidthOrHeight) {
    if (!(w > 0.0f) || !(h > 0.0f)) {
        return 1.0f;  // a minimised window: nothing is visible anyway
    }
    if (shorterSide) {
        return std::min(w, h) /
               std::min(Canvas::kReferenceResolution.x, Canvas::kReferenceResolution.y);
    }
    float match = std::isfinite(matchWidthOrHeight) ? MathUtil::clamp01(matchWidthOrHeight) : 0.5f;
    // Blending logs blends the ratios by multiplication. A 2160 x 960 screen has logs 1 and -1, so
    // a match of 0.25 gives 0.5 and a scale of about 1.41, while 0.5 gives exactly 1.
    float logW = std::log2(w / Canvas::kReferenceResolution.x);
    float logH = std::log2(h / Canvas::kReferenceResolution.y);
    return std::exp2(logW + (logH - logW) * match);
}
}  // namespace

// The pivot is left to the callers: overlay() compares it itself, and syncTransform() relies on
// the object's change mark instead.
bool Canvas::overlayHoldsButPivot() const {
    const Engine& e = Engine::get();
    const Overlay& o = overlay_;
    return o.known && o.width == e.screenWidth() && o.height == e.screenHeight() &&
           sameBits(o.match, matchWidthOrHeight) && o.shorterSide == matchShorterSide &&
           sameBits(o.insetMin, safeInsetMin) && sameBits(o.insetMax, safeInsetMax);
}

const Canvas::Overlay& Canvas::overlay() const {
    const Engine& e = Engine::get();
    const RectTransform* rt = getComponent<RectTransform>();
    Vec2 pivot = rt ? rt->pivot() : Vec2(0.5f, 0.5f);
    Overlay& o = overlay_;
    if (overlayHoldsButPivot() && sameBits(o.pivot, pivot)) {
        return o;
    }
    o.known = true;
    o.width = e.screenWidth();
    o.height = e.screenHeight();
    o.match = matchWidthOrHeight;
    o.shorterSide = matchShorterSide;
    o.insetMin = safeInsetMin;
    o.insetMax = safeInsetMax;
    o.pivot = pivot;
    // Tells syncTransform() that the frame it last placed the object for is out of date.
    ++o.version;
    Vec2 screen(static_cast<float>(o.width), static_cast<float>(o.height));
    float s = overlayScale(screen.x, screen.y, matchShorterSide, matchWidthOrHeight);
    // Negative insets count as 0, and the area keeps at least one pixel each way, so insets larger
    // than the screen cannot turn the rectangle inside out. The scale above comes from the whole
    // screen, not from this area.
    Vec2 lo = max(safeInsetMin, Vec2(0.0f, 0.0f));
    Vec2 area = max(screen - lo - max(safeInsetMax, Vec2(0.0f, 0.0f)), Vec2(1.0f, 1.0f));
    Vec2 sz = area / s;
    // The frame's origin is the pivot's place on the screen. On a 1080 x 1920 screen with a bottom
    // inset of 120 and a centred pivot, the area is 1080 x 1800, the origin (540, 1020), and the
    // rectangle starts at (-540, -900).
    Vec2 at = lo + pivot * area;
    o.scale = s;
    o.frame = {Mat4::trs(Vec3(at.x, at.y, 0.0f), Quat::identity(), Vec3(s, s, 1.0f)),
               Rect(-pivot * sz, sz)};
    return o;
}

float Canvas::scaleFactor() const {
    // overlay() reads the screen size from the engine, so without one the scale is taken as 1.
    if (worldSpace() || !Engine::exists()) {
        return 1.0f;
    }
    return overlay().scale;
}

Vec2 Canvas::size() const {
    return rootRect().size();
}

bool Canvas::isRoot() const {
    // root() == this, told at the first canvas above: the UI asks it of every canvas every frame.
    const Transform& t = gameObject().transform();
    // Only the canvas that getComponent() returns for an object can be its root, which keeps the
    // answer equal to root().
    if (gameObject().getComponent<Canvas>() != this) {
        return false;
    }
    for (const Transform* at = t.parent(); at; at = at->parent()) {
        if (at->gameObject().getComponent<Canvas>()) {
            return false;
        }
    }
    return true;
}

Canvas* Canvas::nearest(const Transform& t) {
    for (const Transform* at = &t; at; at = at->parent()) {
        if (Canvas* c = at->gameObject().getComponent<Canvas>()) {
            return c;
        }
    }
    return nullptr;
}

Canvas* Canvas::root(const Transform& t) {
    Canvas* found = nullptr;
    for (const Transform* at = &t; at; at = at->parent()) {
        if (Canvas* c = at->gameObject().getComponent<Canvas>()) {
            // Keeps walking after a match, so the last one found is the outermost.
            found = c;
        }
    }
    return found;
}

UiFrame Canvas::rootFrame() const {
    if (worldSpace()) {
        return {transform().localToWorld(), rootRect()};
    }
    return overlay().frame;
}

Rect Canvas::rootRect() const {
    if (worldSpace()) {
        const RectTransform* rt = getComponent<RectTransform>();
        Vec2 pivot = rt ? rt->pivot() : Vec2(0.5f, 0.5f);
        Vec2 sz = rt ? rt->sizeDelta() : Vec2();
        // The rectangle is measured from the pivot: a 4 x 2 canvas with a centred pivot starts at
        // (-2, -1).
        return Rect(-pivot * sz, sz);
    }
    return overlay().frame.rect;
}

UiFrame Canvas::syncTransform() {
    if (worldSpace()) {
        return rootFrame();
    }
    Transform& t = transform();
    // Still in place when nothing marked the object since it was placed (a move, a new parent,
    // a component added, removed or changed all do, so its rectangle's pivot is the one it was
    // placed with) and the overlay is the one it was placed for, as long as it has no parent:
    // then the world pose it was given is its local one, which nothing above it can move.
    if (placedIn_ != 0 && !t.parent() && t.changedSelfIn() < placedIn_ &&
        placedFor_ == overlay_.version && overlayHoldsButPivot()) {
        return overlay_.frame;
    }
    const Overlay& o = overlay();
    t.setPosition(o.frame.matrix.translation());
    t.setRotation(Quat::identity());
    t.setLocalScale(Vec3(o.scale, o.scale, 1.0f));
    if (RectTransform* rt = getComponent<RectTransform>()) {
        // The size is in canvas units; the local scale set above turns it into screen pixels.
        rt->setSizeDelta(o.frame.rect.size());
    }
    placedFor_ = o.version;
    // Read after the writes above, which can mark the object themselves. The check needs a mark
    // strictly older than this, so a change made in the same generation leads to another placing.
    placedIn_ = Transform::generation();
    return o.frame;
}

Camera* Canvas::camera() const {
    if (Camera* c = eventCamera.get()) {
        return c;
    }
    return Camera::main();
}

bool Canvas::screenToRay(const Vec2& screenPoint, Ray& out) const {
    if (Camera* c = camera()) {
        out = c->screenPointToRay(screenPoint);
        return true;
    }
    return false;
}

bool Canvas::worldToScreen(const Vec3& worldPoint, Vec2& out) const {
    if (Camera* c = camera()) {
        Vec3 s = c->worldToScreenPoint(worldPoint);
        // A point at or behind the camera's plane is refused, and out is left as it was.
        if (s.z > 0.0f) {
            out = Vec2(s.x, s.y);
            return true;
        }
    }
    return false;
}

void Canvas::onEnable() {
    Engine::get().module<UiSystem>().addCanvas(this);
}

void Canvas::onDisable() {
    // The engine or its UiSystem may not exist at this point, so both are checked before the
    // canvas is removed.
    if (Engine::exists()) {
        if (UiSystem* ui = Engine::get().findModule<UiSystem>()) {
            ui->removeCanvas(this);
        }
    }
}

}  // namespace engine
