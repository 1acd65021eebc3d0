#pragma once
// Builds the normal level scene and the challenge level scene from their content: camera, game
// screen, level manager, piece catalogue and every level object.

#include "scenes/SceneDesc.h"

namespace engine {
class Scene;
}

namespace scenes {

class LevelScene {
  public:
    // Reads the scene's content first (throwing ContentError before anything is made), then
    // builds it.
    static void build(engine::Scene& scene);
    static void build(const SceneDesc& desc);
};

}  // namespace scenes
