#pragma once
// Decoration objects generated around a level in the authoring tool, kept in a list so they can
// be cleared.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace framework {

class IslandGenerator : public engine::ComponentOf<IslandGenerator> {
  public:
    std::vector<engine::Ref<engine::GameObject>> islands;
    int32_t islandCount = 0;
    float islandOffset = 0.0f;
    float islandScaleMin = 1.0f;
    float islandScaleMax = 2.0f;
    float randomness = 1.0f;
    std::vector<engine::Ref<engine::GameObject>> islandList;

    // The authoring tool's generator; the game has nothing to do here.
    void GenerateIslands() {}
    // Takes every island out of the scene now, in list order, and empties the list.
    void DeleteIslands();
};

}  // namespace framework
