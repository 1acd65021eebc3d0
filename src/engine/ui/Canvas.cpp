#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include "engine/render/Camera.h"

namespace engine {

float Canvas::scaleFactor() const {
    if (worldSpace() || !Engine::exists()) {
        return 1.0f;
    }
    float w = static_cast<float>(Engine::get().screenWidth());
    float h = static_cast<float>(Engine::get().screenHeight());
    if (!(w > 0.0f) || !(h > 0.0f)) {
        return 1.0f;  // a minimised window: nothing is visible anyway
    }
    if (matchShorterSide) {
        return std::min(w, h) / std::min(kReferenceResolution.x, kReferenceResolution.y);
    }
    float match = std::isfinite(matchWidthOrHeight) ? MathUtil::clamp01(matchWidthOrHeight) : 0.5f;
    float logW = std::log2(w / kReferenceResolution.x);
    float logH = std::log2(h / kReferenceResolution.y);
    return std::exp2(logW + (logH - logW) * match);
}

Vec2 Canvas::size() const {
    return rootFrame().rect.size();
}

bool Canvas::isRoot() const {
    return root(transform()) == this;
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
            found = c;
        }
    }
    return found;
}

UiFrame Canvas::rootFrame() const {
    const RectTransform* rt = getComponent<RectTransform>();
    Vec2 pivot = rt ? rt->pivot : Vec2(0.5f, 0.5f);
    if (worldSpace()) {
        Vec2 sz = rt ? rt->sizeDelta : Vec2();
        return {transform().localToWorld(), Rect(-pivot * sz, sz)};
    }
    float s = scaleFactor();
    Vec2 screen(static_cast<float>(Engine::get().screenWidth()),
                static_cast<float>(Engine::get().screenHeight()));
    Vec2 lo = max(safeInsetMin, Vec2(0.0f, 0.0f));
    Vec2 area = max(screen - lo - max(safeInsetMax, Vec2(0.0f, 0.0f)), Vec2(1.0f, 1.0f));
    Vec2 sz = area / s;
    Vec2 at = lo + pivot * area;
    return {Mat4::trs(Vec3(at.x, at.y, 0.0f), Quat::identity(), Vec3(s, s, 1.0f)),
            Rect(-pivot * sz, sz)};
}

UiFrame Canvas::syncTransform() {
    UiFrame f = rootFrame();
    if (worldSpace()) {
        return f;
    }
    float s = scaleFactor();
    transform().setPosition(f.matrix.translation());
    transform().setRotation(Quat::identity());
    transform().setLocalScale(Vec3(s, s, 1.0f));
    if (RectTransform* rt = getComponent<RectTransform>()) {
        rt->sizeDelta = f.rect.size();
    }
    return f;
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
    if (Engine::exists()) {
        if (UiSystem* ui = Engine::get().findModule<UiSystem>()) {
            ui->removeCanvas(this);
        }
    }
}

}  // namespace engine
