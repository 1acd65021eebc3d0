#pragma once
// Stand-in for a social network's app-events client: initialises on the engine's loop and
// reports each app activation to the log and as an "app_activate" line of the analytics journal.
// It shows no views of its own, so it hides the game only when told to (setGameShown), which is
// how tests and tools reach the hide-game callback.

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

    // What the client does around a view of its own: hands the game's visibility to the
    // hide-game callback, on the loop. Nothing happens before a callback was given.
    static void setGameShown(bool shown);
    // While set, initialisations complete without the client becoming initialised (no network,
    // a bad application id): the callbacks run and find it still not initialised.
    static void setInitializationFails(bool fails);

    static void reset();
};

}  // namespace platform
