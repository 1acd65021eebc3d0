#pragma once
// Registers the game's scenes with an engine under their build indexes.

namespace engine {
class Engine;
}

namespace scenes {

class SceneCatalog {
  public:
    static constexpr int kSplash = 0;
    static constexpr int kMainMenu = 1;
    static constexpr int kNormalLevel = 2;
    static constexpr int kChallengeLevel = 3;
    static constexpr int kShowcase = 4;

    static void registerAll(engine::Engine& engine);
};

}  // namespace scenes
