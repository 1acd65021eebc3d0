#pragma once
// A box collider: an axis-aligned box in the object's local space (centre and full size), turned
// and scaled with the object's transform.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public ComponentOf<BoxCollider, Collider> {
  public:
    Vec3 center;
    Vec3 size{1.0f, 1.0f, 1.0f};

    bool intersectRay(const Ray& ray, float maxDistance, RayHit& hit) const override;
    Bounds worldBounds() const override;
};

}  // namespace engine
