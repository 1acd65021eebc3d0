/*
 * Wraps the rigid body in calls for aiming and launching, which do nothing without a body.
 * ActivateRb belongs before Push, since a kinematic body does not react to impulses.
 */
#include "framework/trajectory/Ball.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace framework {

void Ball::onCreate() {
    rb = getComponent<engine::RigidBody>();
    col = getComponent<engine::Collider>();
}

engine::Vec3 Ball::pos() const {
    return transform().position();
}

void Ball::Push(const engine::Vec3& force) {
    if (rb) {
        rb->addForce(force, engine::ForceMode::Impulse);
    }
}

void Ball::ActivateRb() {
    if (rb) {
        rb->isKinematic = false;
    }
}

void Ball::DesactivateRb() {
    if (rb) {
        // Clearing both velocities leaves no old motion to carry into the next launch.
        rb->velocity = engine::Vec3();
        rb->angularVelocity = engine::Vec3();
        rb->isKinematic = true;
    }
}

}  // namespace framework
