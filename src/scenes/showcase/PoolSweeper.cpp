/*
 * Searches the engine for PoolObject components, either to count them or to switch them off when
 * this component is disabled. Both uses share one static buffer, so activeCount must not be called
 * while onDisable is walking its result.
 */
#include "scenes/showcase/PoolSweeper.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "framework/pool/PoolObject.h"

namespace scenes {

namespace {
// Kept between calls, so counting every frame allocates nothing once it has room.
std::vector<framework::PoolObject*>& scratch() {
    static std::vector<framework::PoolObject*> v;
    v.clear();
    return v;
}
}  // namespace

int PoolSweeper::activeCount() {
    std::vector<framework::PoolObject*>& out = scratch();
    engine::Engine::get().findAll(out);
    return static_cast<int>(out.size());
}

void PoolSweeper::onDisable() {
    // Without an engine, as during teardown, there is nothing to search.
    if (!engine::Engine::exists()) {
        return;
    }
    std::vector<framework::PoolObject*>& out = scratch();
    engine::Engine::get().findAll(out);
    for (framework::PoolObject* p : out) {
        p->gameObject().setActive(false);
    }
}

}  // namespace scenes
