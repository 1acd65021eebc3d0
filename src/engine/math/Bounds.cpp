#include "engine/math/Bounds.h"

#include <cmath>
#include <limits>
#include <utility>

namespace engine {

bool Bounds::intersectRay(const Ray& ray, float& distance) const {
    // Slab method: the ray is inside the box where it is inside all three axis slabs at once.
    const Vec3 lo = min(), hi = max();
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        float o = ray.origin[axis], d = ray.direction[axis];
        if (std::fabs(d) < 1e-12f) {
            // Parallel to this slab: either always inside it or never.
            if (o < lo[axis] || o > hi[axis]) {
                distance = 0.0f;
                return false;
            }
            continue;
        }
        float t0 = (lo[axis] - o) / d, t1 = (hi[axis] - o) / d;
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        tNear = t0 > tNear ? t0 : tNear;
        tFar = t1 < tFar ? t1 : tFar;
        if (tNear > tFar) {
            distance = 0.0f;
            return false;
        }
    }
    if (tFar < 0.0f) {
        distance = 0.0f;
        return false;  // the box is behind the origin
    }
    distance = tNear > 0.0f ? tNear : 0.0f;
    return true;
}

}  // namespace engine
