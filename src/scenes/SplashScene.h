#pragma once
// Builds the splash scene: the services' starters, the splash timer and the title card (the
// game's name over a small board of slots with one piece still to place).

namespace engine {
class Scene;
}

namespace scenes {

class SplashScene {
  public:
    static void build(engine::Scene& scene);
};

}  // namespace scenes
