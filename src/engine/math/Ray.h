#pragma once
// Half-line from an origin along a unit direction, as used for picking and physics queries.

#include "engine/math/Vec3.h"

namespace engine {

struct Ray {
    Vec3 origin;
    Vec3 direction = Vec3::forward();

    constexpr Ray() = default;
    // The direction is normalized here, so distances along the ray are world units. A direction
    // too short to have one leaves the ray pointing nowhere (zero).
    Ray(const Vec3& origin_, const Vec3& direction_)
        : origin(origin_), direction(direction_.normalized()) {}

    constexpr Vec3 getPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
