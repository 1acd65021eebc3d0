#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

// Enabled cameras of one engine, kept per engine so tests with their own engines stay apart.
struct Camera::Registry : EngineModule {
    std::vector<Camera*> cameras;
};

namespace {
const std::vector<Camera*> kNoCameras;
}  // namespace

Camera* Camera::main() {
    if (!Engine::exists()) {
        return nullptr;
    }
    Registry* r = Engine::get().findModule<Registry>();
    if (!r) {
        return nullptr;
    }
    Camera* firstEnabled = nullptr;
    for (Camera* c : r->cameras) {
        if (!c->activeAndEnabled()) {
            continue;
        }
        if (c->gameObject().compareTag(kMainTag)) {
            return c;
        }
        if (!firstEnabled) {
            firstEnabled = c;
        }
    }
    return firstEnabled;
}

const std::vector<Camera*>& Camera::all() {
    if (!Engine::exists()) {
        return kNoCameras;
    }
    Registry* r = Engine::get().findModule<Registry>();
    return r ? r->cameras : kNoCameras;
}

void Camera::onEnable() {
    auto& list = Engine::get().module<Registry>().cameras;
    if (std::find(list.begin(), list.end(), this) == list.end()) {
        list.push_back(this);
    }
}

void Camera::onDisable() {
    if (!Engine::exists()) {
        return;
    }
    if (Registry* r = Engine::get().findModule<Registry>()) {
        std::erase(r->cameras, this);
    }
}

void Camera::onDestroy() {
    Camera::onDisable();
}

// A minimised or not yet sized window reports zero; one pixel keeps every mapping finite.
float Camera::pixelWidth() const {
    return Engine::exists() ? static_cast<float>(std::max(1, Engine::get().screenWidth())) : 1.0f;
}

float Camera::pixelHeight() const {
    return Engine::exists() ? static_cast<float>(std::max(1, Engine::get().screenHeight())) : 1.0f;
}

float Camera::aspect() const {
    return pixelWidth() / pixelHeight();
}

Mat4 Camera::projectionMatrix() const {
    if (customProjection_) {
        return projection_;
    }
    float a = aspect();
    if (orthographic) {
        float h = orthographicSize;
        return Mat4::orthographic(-h * a, h * a, -h, h, nearClip, farClip);
    }
    Mat4 m = Mat4::perspective(fieldOfView, a, nearClip, farClip);
    // Clip x and y gain shift x depth, so the normalised picture moves by the shift itself.
    m.m[8] += lensShift.x;
    m.m[9] += lensShift.y;
    return m;
}

void Camera::setProjectionMatrix(const Mat4& m) {
    projection_ = m;
    customProjection_ = true;
}

void Camera::resetProjectionMatrix() {
    customProjection_ = false;
}

Mat4 Camera::cameraToWorldMatrix() const {
    const Transform& t = transform();
    return Mat4::trs(t.position(), t.rotation(), Vec3::one());
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    Quat inv = t.rotation().inverse();
    return Mat4::rotate(inv) * Mat4::translate(-t.position());
}

Camera::Projector Camera::projector() const {
    return {viewMatrix(), projectionMatrix(), pixelWidth(), pixelHeight()};
}

Vec3 Camera::Projector::worldToViewportPoint(const Vec3& world) const {
    Vec3 v = view.multiplyPoint3x4(world);
    Vec4 clip = projection * Vec4(v, 1.0f);
    float w = clip.w;
    if (std::fabs(w) < 1e-20f) {
        w = 1e-20f;  // a point on the eye plane has no screen position; keep it finite
    }
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, v.z};
}

Vec3 Camera::Projector::worldToScreenPoint(const Vec3& world) const {
    Vec3 v = worldToViewportPoint(world);
    return {v.x * pixelWidth, v.y * pixelHeight, v.z};
}

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
    return Projector{viewMatrix(), projectionMatrix()}.worldToViewportPoint(world);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    return projector().worldToScreenPoint(world);
}

void Camera::viewportLine(const Vec2& viewport, Vec3& nearPoint, Vec3& farPoint) const {
    // Unprojecting NDC z = -1 and +1 gives the near and far plane points of the matrix itself,
    // whichever lens built it.
    const Mat4& inv = inverseProjection();
    float x = viewport.x * 2.0f - 1.0f, y = viewport.y * 2.0f - 1.0f;
    nearPoint = inv.multiplyPoint(Vec3(x, y, -1.0f));
    farPoint = inv.multiplyPoint(Vec3(x, y, 1.0f));
}

const Mat4& Camera::inverseProjection() const {
    const Mat4 p = projectionMatrix();
    // Compared bit for bit: a matrix equal by value but not by bits (a zero's sign) would
    // invert to other bits.
    if (!hasInverse_ || std::memcmp(p.m, invertedFrom_.m, sizeof p.m) != 0) {
        invertedFrom_ = p;
        inverseProjection_ = p.inverse();
        hasInverse_ = true;
    }
    return inverseProjection_;
}

Vec3 Camera::viewportToWorldPoint(const Vec3& viewport) const {
    Vec3 a, b;
    viewportLine(viewport.xy(), a, b);
    // Walk the line through both points to the asked depth; interpolating from the near point
    // keeps the far point's rounding small at everyday depths.
    float span = b.z - a.z;
    Vec3 view = std::fabs(span) > 1e-20f ? a + (b - a) * ((viewport.z - a.z) / span) : a;
    return cameraToWorldMatrix().multiplyPoint3x4(view);
}

Vec3 Camera::screenToWorldPoint(const Vec3& screen) const {
    return viewportToWorldPoint(screenToViewportPoint(screen));
}

Ray Camera::viewportPointToRay(const Vec2& viewport) const {
    Vec3 a, b;
    viewportLine(viewport, a, b);
    Mat4 toWorld = cameraToWorldMatrix();
    return Ray(toWorld.multiplyPoint3x4(a), toWorld.multiplyVector(b - a));
}

Ray Camera::screenPointToRay(const Vec2& screen) const {
    Vec3 v = screenToViewportPoint(Vec3(screen, 0.0f));
    return viewportPointToRay(v.xy());
}

Vec3 Camera::screenToViewportPoint(const Vec3& screen) const {
    return {screen.x / pixelWidth(), screen.y / pixelHeight(), screen.z};
}

Vec3 Camera::viewportToScreenPoint(const Vec3& viewport) const {
    return {viewport.x * pixelWidth(), viewport.y * pixelHeight(), viewport.z};
}

}  // namespace engine
