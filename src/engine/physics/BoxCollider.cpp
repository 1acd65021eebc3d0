#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Transform.h"

namespace engine {

bool BoxCollider::intersectRay(const Ray& ray, float maxDistance, RayHit& hit) const {
    const Mat4 toWorld = transform().localToWorld();
    const Mat4 toLocal = toWorld.inverse();
    if (toLocal == Mat4::zero()) {
        return false;  // flattened to nothing by a zero scale
    }
    // An affine map keeps the ray parameter, so t along the local ray is world distance.
    const Vec3 o = toLocal.multiplyPoint3x4(ray.origin);
    const Vec3 d = toLocal.multiplyVector(ray.direction);
    const Vec3 half(std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f);
    const Vec3 lo = center - half, hi = center + half;

    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    int nearAxis = -1;
    float nearSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(d[axis]) < 1e-12f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) {
                return false;
            }
            continue;
        }
        float t0 = (lo[axis] - o[axis]) / d[axis];
        float t1 = (hi[axis] - o[axis]) / d[axis];
        // Entering through the low face means the outward normal points down that axis.
        float sign = -1.0f;
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        if (t0 > tNear) {
            tNear = t0;
            nearAxis = axis;
            nearSign = sign;
        }
        tFar = std::min(tFar, t1);
        if (tNear > tFar) {
            return false;
        }
    }
    // Starting inside (tNear < 0) is not a hit: the ray never enters the box.
    if (nearAxis < 0 || tNear < 0.0f || tNear > maxDistance) {
        return false;
    }
    Vec3 n;
    n[nearAxis] = nearSign;
    hit.distance = tNear;
    hit.point = ray.getPoint(tNear);
    hit.normal = normalToWorld(toLocal, n);
    hit.collider = const_cast<BoxCollider*>(this);
    hit.transform = &transform();
    hit.triangleIndex = -1;
    return true;
}

Bounds BoxCollider::worldBounds() const {
    return transformBounds(transform().localToWorld(), Bounds(center, size));
}

}  // namespace engine
