#pragma once
// A body the physics module moves after each fixed step: gravity and forces change its velocity,
// velocity moves it, angular velocity turns it. There is no collision response; colliders under
// a body make it take part in trigger overlaps.

#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

enum class ForceMode {
    Force,           // continuous, mass-dependent: applied over the next step
    Acceleration,    // continuous, ignores mass
    Impulse,         // instantaneous, mass-dependent
    VelocityChange,  // instantaneous, ignores mass
};

class RigidBody : public ComponentOf<RigidBody> {
  public:
    // World units per second.
    Vec3 velocity;
    // Degrees per second about each world axis (the vector's direction is the axis).
    Vec3 angularVelocity;
    float mass = 1.0f;
    // Kinematic bodies move only when told to (setPosition, movePosition); forces and gravity
    // leave them alone.
    bool isKinematic = false;
    bool useGravity = true;

    RigidBody() = default;
    // Pending forces and moves belong to the original; the copy starts clean.
    RigidBody(const RigidBody& o);

    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);

    Vec3 position() const;
    Quat rotation() const;
    // Teleports now.
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    // Moves there at the next physics step instead of integrating velocity for that step.
    void movePosition(const Vec3& p);
    void moveRotation(const Quat& q);

    // One step of integration; the physics module calls it after each fixed step.
    void integrate(float step, const Vec3& gravity);

  protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class Physics;
    float effectiveMass();

    Vec3 pendingAcceleration_;
    Vec3 moveTarget_;
    Quat rotateTarget_;
    bool hasMoveTarget_ = false;
    bool hasRotateTarget_ = false;
    bool warnedMass_ = false;
    size_t physicsSlot_ = static_cast<size_t>(-1);
};

}  // namespace engine
