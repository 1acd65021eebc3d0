#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/core/Transform.h"

namespace engine {
namespace {

template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// False only when the ray plainly passes the box by: it stays outside a sphere round the box,
// wider than the box under any shear or scale (the half-diagonal stretched by the matrix's
// Frobenius norm) and widened again for rounding. A cast meets many boxes and hits one or two,
// and this test costs a fraction of the inverse the exact test needs.
bool mayHit(const Vec3& sphereCenter, float radius, const Ray& ray) {
    const Vec3 oc = sphereCenter - ray.origin;
    const float along = std::max(0.0f, dot(oc, ray.direction) / ray.direction.sqrLength());
    const float miss = (oc - ray.direction * along).length();
    // NaN anywhere leaves the answer to the exact test.
    return !(miss > radius * 1.01f + 1e-3f * (oc.length() + radius) + 1e-5f);
}

}  // namespace

const BoxCollider::Reach& BoxCollider::reach(const Mat4& toWorld, const Vec3& half) const {
    Reach& r = reach_;
    if (r.madeIn != worldMadeIn() || !sameBits(r.boxCenter, center) || !sameBits(r.boxSize, size)) {
        r.center = toWorld.multiplyPoint3x4(center);
        const float stretch = toWorld.column(0).xyz().sqrLength() +
                              toWorld.column(1).xyz().sqrLength() +
                              toWorld.column(2).xyz().sqrLength();
        r.radius = std::sqrt(half.sqrLength() * stretch);
        r.boxCenter = center;
        r.boxSize = size;
        r.madeIn = worldMadeIn();
    }
    return r;
}

bool BoxCollider::intersectRay(const Ray& ray, float maxDistance, RayHit& hit) const {
    const Mat4& toWorld = worldMatrix();
    const Vec3 half(std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f);
    const Reach& r = reach(toWorld, half);
    if (!mayHit(r.center, r.radius, ray)) {
        return false;
    }
    const Mat4& toLocal = worldInverse();
    if (toLocal == Mat4::zero()) {
        return false;  // flattened to nothing by a zero scale
    }
    // An affine map keeps the ray parameter, so t along the local ray is world distance.
    const Vec3 o = toLocal.multiplyPoint3x4(ray.origin);
    const Vec3 d = toLocal.multiplyVector(ray.direction);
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
    return transformBounds(worldMatrix(), Bounds(center, size));
}

}  // namespace engine
