/*
 * Answers ray casts and bounds queries for a sphere, both from the same world centre and radius,
 * so the box encloses the very sphere that rays hit.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

Vec3 SphereCollider::worldCenter() const {
    return worldMatrix().multiplyPoint3x4(center);
}

float SphereCollider::worldRadius() const {
    Vec3 s = transform().lossyScale();
    // Scale (1, -3, 2) with radius 0.5 gives 1.5; the absolute values keep a mirrored object from
    // getting a negative radius.
    return std::fabs(radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

bool SphereCollider::intersectRay(const Ray& ray, float maxDistance, RayHit& hit) const {
    const Vec3 c = worldCenter();
    const float r = worldRadius();
    if (r <= 0.0f) {
        return false;
    }
    // |o + t d - c|^2 = r^2 with |d| = 1: t^2 + 2 b t + k = 0.
    const Vec3 oc = ray.origin - c;
    const float b = dot(oc, ray.direction);
    const float k = oc.sqrLength() - r * r;
    if (k < 0.0f) {
        return false;  // starts inside: the ray never enters the sphere
    }
    const float disc = b * b - k;
    if (disc < 0.0f) {
        return false;
    }
    // The smaller root is the entry point: from 5 units before the centre with r = 1, b = -5, k =
    // 24, disc = 1 and t = 4. A sphere behind the origin gives a negative t.
    const float t = -b - std::sqrt(disc);
    if (t < 0.0f || t > maxDistance) {
        return false;
    }
    hit.distance = t;
    hit.point = ray.getPoint(t);
    hit.normal = (hit.point - c).normalized();
    hit.collider = const_cast<SphereCollider*>(this);
    hit.transform = &transform();
    hit.triangleIndex = -1;
    return true;
}

Bounds SphereCollider::worldBounds() const {
    float r = worldRadius();
    Bounds b;
    b.center = worldCenter();
    b.extents = Vec3(r, r, r);
    return b;
}

}  // namespace engine
