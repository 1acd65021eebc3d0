/*
 * Switches off the whole object of any collider that enters, without checking its kind.
 */
#include "framework/spawning/DisableObjects.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace framework {

void DisableObjects::onTriggerEnter(engine::Collider& other) {
    other.gameObject().setActive(false);
}

}  // namespace framework
