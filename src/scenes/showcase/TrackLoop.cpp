/*
 * Shifts the runner and its carried transforms back by one shared offset in the fixed step, once
 * the runner passes endZ.
 */
#include "scenes/showcase/TrackLoop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"

namespace scenes {

void TrackLoop::onFixedStep() {
    engine::RigidBody* body = runner.get();
    if (!body) {
        return;
    }
    engine::Vec3 p = body->position();
    if (p.z <= endZ) {
        return;
    }
    // From 40.3 with startZ 0 the shift is -40.3.
    const engine::Vec3 back(0, 0, startZ - p.z);
    body->setPosition(p + back);
    for (const auto& t : carried) {
        if (t) {
            t->setPosition(t->position() + back);
        }
    }
    ++laps;
}

}  // namespace scenes
