#pragma once
// Builds the gameplay kit's showcase (build index 4) from content/scenes/showcase.json: a tiny
// level with the real play controller and game screen controller, and one station per piece of
// the kit, switched with buttons at the bottom of the screen.

#include <filesystem>

#include "scenes/showcase/ShowcaseDesc.h"

namespace engine {
class Scene;
}

namespace scenes {

class ShowcaseScene {
  public:
    static std::filesystem::path file();
    // Throws ContentError, naming the file and the field, before anything is made.
    static ShowcaseDesc load();
    static void build(engine::Scene& scene);
    static void build(const ShowcaseDesc& desc);
};

}  // namespace scenes
