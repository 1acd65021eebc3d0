#pragma once
// What a physics ray cast reports about one collider it met.

#include "engine/math/Vec3.h"

namespace engine {

class Collider;
class Transform;

struct RayHit {
    Vec3 point;
    // Unit surface normal at the hit, facing back along the ray.
    Vec3 normal;
    // World units from the ray's origin.
    float distance = 0.0f;
    Collider* collider = nullptr;
    // The collider's own transform (not that of a body further up the hierarchy).
    Transform* transform = nullptr;
    // Index of the triangle hit on a mesh collider, -1 for the other shapes.
    int triangleIndex = -1;
};

}  // namespace engine
