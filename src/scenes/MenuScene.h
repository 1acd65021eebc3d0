#pragma once
// Builds the main menu scene: the screen (home page, level bar, balance, tabs, settings, notice)
// over the challenge map (grounds of 3D level buttons under a scrolling camera).

#include <filesystem>

#include "scenes/MenuDesc.h"

namespace engine {
class Scene;
}

namespace scenes {

class MenuScene {
  public:
    static std::filesystem::path menuFile();
    // Reads scenes/menu.json, the challenge scene's level list and the screen settings; throws
    // ContentError before anything is made.
    static MenuDesc load();
    static void build(engine::Scene& scene);
    static void build(const MenuDesc& desc);
};

}  // namespace scenes
