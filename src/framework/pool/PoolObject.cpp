/*
 * Passes the item to the action stored by Initialize; until one is stored, disabling does nothing
 * here.
 */
#include "framework/pool/PoolObject.h"

namespace framework {

void PoolObject::Initialize(std::function<void(PoolObject*)> returnAction) {
    returnToPool = std::move(returnAction);
}

void PoolObject::ReturnToPool() {
    if (returnToPool) {
        returnToPool(this);
    }
}

void PoolObject::onDisable() {
    ReturnToPool();
}

}  // namespace framework
