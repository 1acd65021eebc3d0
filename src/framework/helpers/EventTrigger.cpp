/*
 * Narrows the physics trigger callbacks to colliders tagged as the player, firing one event on
 * entry and another from a timer that the stay calls feed.
 */
#include "framework/helpers/EventTrigger.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace framework {

void EventTrigger::onTriggerEnter(engine::Collider& other) {
    if (other.gameObject().compareTag(kPlayerTag)) {
        OnEnterEvent.invoke();
    }
}

void EventTrigger::onTriggerStay(engine::Collider& other) {
    if (!other.gameObject().compareTag(kPlayerTag)) {
        return;
    }
    time += engine::Engine::get().module<engine::Physics>().stepTime();
    // giveTime is static, so one value sets the interval of all triggers, while each keeps its own
    // time.
    if (time >= giveTime) {
        // Restarts from zero: the excess over giveTime is dropped.
        time = 0.0f;
        OnStayEvent.invoke();
    }
}

}  // namespace framework
