#pragma once
// A sphere collider: a centre in local space and a radius scaled by the largest axis of the
// object's world scale, so it stays round under uneven scale.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public ComponentOf<SphereCollider, Collider> {
  public:
    Vec3 center;
    float radius = 0.5f;

    Vec3 worldCenter() const;
    float worldRadius() const;

    bool intersectRay(const Ray& ray, float maxDistance, RayHit& hit) const override;
    Bounds worldBounds() const override;
};

}  // namespace engine
