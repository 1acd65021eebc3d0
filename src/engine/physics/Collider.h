#pragma once
// Base of every shape the physics module can ray cast and overlap. A collider takes part while it
// is enabled and its object is active; concrete shapes derive via ComponentOf<Shape, Collider>.

#include <cstddef>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mat4.h"
#include "engine/math/Ray.h"
#include "engine/physics/RayHit.h"

namespace engine {

class RigidBody;

class Collider : public Component {
  public:
    // A trigger reports overlaps through the trigger hooks; ray casts still see it unless asked
    // not to.
    bool isTrigger = false;

    Collider() = default;
    // A copy is not registered anywhere until its own object enables it.
    Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger) {}

    // Nearest point where the ray enters this shape within maxDistance; fills every field of
    // `hit`. Solid shapes are met only where the ray enters them: a ray that starts inside a box
    // or a sphere does not hit it.
    virtual bool intersectRay(const Ray& ray, float maxDistance, RayHit& hit) const = 0;
    // Axis-aligned box around the shape in world space.
    virtual Bounds worldBounds() const = 0;

    // The rigid body on this object or the nearest ancestor that has one, or null.
    RigidBody* attachedBody() const;

  protected:
    // Subclasses that override these must call the base so the collider stays registered.
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // World-space box around a local box under an affine matrix.
    static Bounds transformBounds(const Mat4& localToWorld, const Bounds& local);
    // Turns a local-space normal into a unit world-space one under localToWorld, given its
    // inverse (normals follow the inverse transpose so scaled shapes keep true normals).
    static Vec3 normalToWorld(const Mat4& worldToLocal, const Vec3& localNormal);

    // The transform's localToWorld(), made again only once the transform or an ancestor was
    // itself marked changed since: a cast asks every collider, and most of them have not moved.
    const Mat4& worldMatrix() const;
    // Its inverse, worked out once per matrix made: a shape the ray may meet is tested in its
    // own space, cast after cast.
    const Mat4& worldInverse() const;
    // The generation worldMatrix() was made in: each matrix made has one no other had, so what a
    // shape keeps from its matrix is up to date while this is the same.
    uint32_t worldMadeIn() const { return worldGeneration_; }

  private:
    friend class Physics;
    static constexpr size_t kUnregistered = static_cast<size_t>(-1);
    size_t physicsSlot_ = kUnregistered;
    uint32_t physicsId_ = 0;  // stable while registered; names the collider in pair keys
    // Not copied: a copy sits on another transform.
    mutable Mat4 world_;
    mutable uint32_t worldGeneration_ = 0;  // 0: not made yet
    mutable Mat4 inverse_;
    mutable uint32_t inverseGeneration_ = 0;  // the worldGeneration_ inverse_ was made from
};

}  // namespace engine
