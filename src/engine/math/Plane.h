#pragma once
// Infinite plane: the points p with dot(normal, p) + distance == 0, normal of unit length.

#include <cmath>

#include "engine/math/Ray.h"
#include "engine/math/Vec3.h"

namespace engine {

struct Plane {
    Vec3 normal = Vec3::up();
    float distance = 0.0f;

    constexpr Plane() = default;
    Plane(const Vec3& normal_, float distance_)
        : normal(normal_.normalized()), distance(distance_) {}
    Plane(const Vec3& normal_, const Vec3& point)
        : normal(normal_.normalized()), distance(-dot(normal, point)) {}
    // Through three points; the normal follows cross(b - a, c - a).
    Plane(const Vec3& a, const Vec3& b, const Vec3& c)
        : normal(cross(b - a, c - a).normalized()), distance(-dot(normal, a)) {}

    // Signed: positive on the side the normal points to.
    constexpr float getDistanceToPoint(const Vec3& p) const { return dot(normal, p) + distance; }
    constexpr bool getSide(const Vec3& p) const { return getDistanceToPoint(p) > 0.0f; }
    constexpr bool sameSide(const Vec3& a, const Vec3& b) const { return getSide(a) == getSide(b); }
    constexpr Vec3 closestPointOnPlane(const Vec3& p) const {
        return p - normal * getDistanceToPoint(p);
    }
    constexpr Plane flipped() const {
        Plane r;
        r.normal = -normal;
        r.distance = -distance;
        return r;
    }

    // True when the ray hits the plane ahead of its origin. `enter` is the distance along the
    // ray to the crossing, negative when it lies behind; 0 for a ray parallel to the plane.
    bool raycast(const Ray& ray, float& enter) const {
        float along = dot(ray.direction, normal);
        float toPlane = -getDistanceToPoint(ray.origin);
        if (std::fabs(along) < 1e-7f) {
            enter = 0.0f;
            return false;
        }
        enter = toPlane / along;
        return enter > 0.0f;
    }
};

}  // namespace engine
