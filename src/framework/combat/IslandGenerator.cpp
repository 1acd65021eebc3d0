#include "framework/combat/IslandGenerator.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace framework {

void IslandGenerator::DeleteIslands() {
    // As with the final parts: out of the scene now, destroyed at the end of the frame.
    for (const engine::Ref<engine::GameObject>& island : islandList) {
        if (island) {
            island->setActive(false);
            engine::Engine::get().destroy(island.get());
        }
    }
    islandList.clear();
}

}  // namespace framework
