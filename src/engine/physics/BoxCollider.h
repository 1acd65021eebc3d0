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

  private:
    // The sphere a cast first tries the box against, in world space, kept with the matrix and
    // the box it was made from: most casts meet boxes that have not moved or changed. Not
    // copied: a copy sits on another transform.
    struct Reach {
        Vec3 center;
        float radius = 0.0f;
        Vec3 boxCenter;
        Vec3 boxSize;
        uint32_t madeIn = 0;  // the matrix's generation; 0: not made
        Reach() = default;
        Reach(const Reach&) {}
        Reach& operator=(const Reach&) { return *this; }
    };
    const Reach& reach(const Mat4& toWorld, const Vec3& half) const;
    mutable Reach reach_;
};

}  // namespace engine
