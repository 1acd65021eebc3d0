#pragma once
// Axis-aligned box given by its centre and half-size (extents). Edges count as inside.

#include "engine/math/Ray.h"
#include "engine/math/Vec3.h"

namespace engine {

struct Bounds {
    Vec3 center;
    Vec3 extents;

    constexpr Bounds() = default;
    // size is the full edge length along each axis.
    constexpr Bounds(const Vec3& center_, const Vec3& size)
        : center(center_), extents(size * 0.5f) {}

    static constexpr Bounds fromMinMax(const Vec3& min, const Vec3& max) {
        return Bounds((min + max) * 0.5f, max - min);
    }

    constexpr Vec3 size() const { return extents * 2.0f; }
    constexpr Vec3 min() const { return center - extents; }
    constexpr Vec3 max() const { return center + extents; }
    constexpr void setSize(const Vec3& size) { extents = size * 0.5f; }
    constexpr void setMinMax(const Vec3& lo, const Vec3& hi) {
        extents = (hi - lo) * 0.5f;
        center = lo + extents;
    }

    // Grows the box just enough to hold p / other.
    constexpr void encapsulate(const Vec3& p) {
        setMinMax(engine::min(min(), p), engine::max(max(), p));
    }
    constexpr void encapsulate(const Bounds& other) {
        setMinMax(engine::min(min(), other.min()), engine::max(max(), other.max()));
    }
    // Adds amount to the size along every axis (half on each side).
    constexpr void expand(float amount) { extents += Vec3(amount, amount, amount) * 0.5f; }
    constexpr void expand(const Vec3& amount) { extents += amount * 0.5f; }

    constexpr bool contains(const Vec3& p) const {
        Vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z &&
               p.z <= hi.z;
    }
    // Touching boxes intersect.
    constexpr bool intersects(const Bounds& o) const {
        Vec3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
        return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z &&
               hi.z >= olo.z;
    }
    // p itself when inside, else the nearest point on the surface.
    constexpr Vec3 closestPoint(const Vec3& p) const {
        return engine::min(engine::max(p, min()), max());
    }
    constexpr float sqrDistance(const Vec3& p) const { return (closestPoint(p) - p).sqrLength(); }

    // True when the ray meets the box at or ahead of its origin; `distance` is where it enters,
    // 0 when the origin is already inside.
    bool intersectRay(const Ray& ray, float& distance) const;
    bool intersectRay(const Ray& ray) const {
        float ignored;
        return intersectRay(ray, ignored);
    }
};

constexpr bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
}
constexpr bool operator!=(const Bounds& a, const Bounds& b) {
    return !(a == b);
}

}  // namespace engine
