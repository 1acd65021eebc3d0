#pragma once
// The splash timer: a moment after the splash shows, the game moves on to the main menu.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace game {

class SplashScene : public engine::ComponentOf<SplashScene> {
  public:
    // Seconds of unscaled time from the splash's first frame, so a time scale of 0 (the
    // app-events client hiding the game) cannot hold the player on the splash.
    float delay = 1.0f;
    int nextScene = 1;
    // Where to go in a build that has no main menu, so the game still starts.
    int fallbackScene = 2;
    // Filled as the wait runs out; may be empty.
    engine::Ref<engine::Image> progressBar;

  protected:
    void onFirstFrame() override;
    void onFrame() override;

  private:
    void loadNextScene() const;

    double startedAt_ = 0;
};

}  // namespace game
