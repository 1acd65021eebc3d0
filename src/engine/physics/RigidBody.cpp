/*
 * Moves a body by one fixed step at a time and keeps it registered with the physics module while
 * it is enabled. Continuous forces and requested moves wait in pending fields until integrate()
 * uses them once and clears them, while impulses and velocity changes alter the velocity at once.
 * A requested move or turn replaces the velocity-driven one for that step.
 */
#include "engine/physics/RigidBody.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

namespace engine {

RigidBody::RigidBody(const RigidBody& o)
    : ComponentOf<RigidBody>(o),
      velocity(o.velocity),
      angularVelocity(o.angularVelocity),
      mass(o.mass),
      isKinematic(o.isKinematic),
      useGravity(o.useGravity) {}

// A zero, negative, infinite or NaN mass counts as 1, so addForce never divides by such a value;
// the warning appears once per body.
float RigidBody::effectiveMass() {
    if (mass > 0.0f && std::isfinite(mass)) {
        return mass;
    }
    if (!warnedMass_) {
        warnedMass_ = true;
        Log::warn("RigidBody on '{}' has mass {}; using 1", gameObject().name(), mass);
    }
    return 1.0f;
}

void RigidBody::addForce(const Vec3& force, ForceMode mode) {
    if (isKinematic) {
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            // Summed until integrate() multiplies by the step: force 10 on mass 2 over 0.02 s adds
            // 0.1 to the velocity, where an impulse of 10 adds 5 immediately.
            pendingAcceleration_ += force / effectiveMass();
            break;
        case ForceMode::Acceleration:
            pendingAcceleration_ += force;
            break;
        case ForceMode::Impulse:
            velocity += force / effectiveMass();
            break;
        case ForceMode::VelocityChange:
            velocity += force;
            break;
    }
}

Vec3 RigidBody::position() const {
    return transform().position();
}

Quat RigidBody::rotation() const {
    return transform().rotation();
}

void RigidBody::setPosition(const Vec3& p) {
    transform().setPosition(p);
    // Drops a waiting movePosition, which would otherwise undo this teleport at the next step.
    hasMoveTarget_ = false;
}

void RigidBody::setRotation(const Quat& q) {
    transform().setRotation(q);
    hasRotateTarget_ = false;
}

void RigidBody::movePosition(const Vec3& p) {
    moveTarget_ = p;
    hasMoveTarget_ = true;
}

void RigidBody::moveRotation(const Quat& q) {
    rotateTarget_ = q;
    hasRotateTarget_ = true;
}

void RigidBody::integrate(float step, const Vec3& gravity) {
    Transform& t = transform();
    if (!isKinematic) {
        // Semi-implicit Euler: velocity first, then position with the new velocity.
        Vec3 accel = pendingAcceleration_;
        if (useGravity) {
            accel += gravity;
        }
        velocity += accel * step;
    }
    // Cleared for kinematic bodies too, so a force queued before the switch to kinematic does not
    // act after a switch back.
    pendingAcceleration_ = Vec3();

    if (hasMoveTarget_) {
        t.setPosition(moveTarget_);
        hasMoveTarget_ = false;
    } else if (!isKinematic) {
        t.setPosition(t.position() + velocity * step);
    }

    if (hasRotateTarget_) {
        t.setRotation(rotateTarget_);
        hasRotateTarget_ = false;
    } else if (!isKinematic) {
        float degPerSecond = angularVelocity.length();
        if (degPerSecond > 1e-6f) {
            // The turn multiplies from the left because its axis is in world space.
            Quat turn = Quat::angleAxis(degPerSecond * step, angularVelocity);
            t.setRotation((turn * t.rotation()).normalized());
        }
    }
}

void RigidBody::onEnable() {
    Engine::get().module<Physics>().addBody(*this);
}

void RigidBody::onDisable() {
    if (Engine::exists()) {
        if (Physics* p = Engine::get().findModule<Physics>()) {
            p->removeBody(*this);
        }
    }
}

void RigidBody::onDestroy() {
    RigidBody::onDisable();
}

}  // namespace engine
