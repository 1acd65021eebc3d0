#pragma once
// Stand-in for a social network's app-events client: initialises on the engine's loop and
// journals each app activation as an "app_activate" line of the analytics journal. It never
// hides the game, so the hide-game callback is kept but not called.

#include <functional>

namespace platform {

class AppEvents {
  public:
    using InitializedCallback = std::function<void()>;
    // Argument: whether the game is shown.
    using HideGameCallback = std::function<void(bool)>;

    static bool isInitialized();
    // Completes on the loop, then calls onInitialized there. Calls while initialised or
    // initialising only queue their callback.
    static void initialize(InitializedCallback onInitialized, HideGameCallback onHideGame = {});
    static void activateApp();

    static void reset();
};

}  // namespace platform
