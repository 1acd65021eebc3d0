#pragma once
// Starts the social network's app-events client and reports an app activation on every start
// and every return to the foreground. One object for the whole run, kept across scene loads so
// it hears every pause change; a later copy (the splash shown again) removes itself.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class AppEventsInit : public engine::ComponentOf<AppEventsInit> {
  public:
    static inline engine::Ref<AppEventsInit> instance;

    // The client's callbacks. They hold no component: the client keeps them past any scene.
    static void OnInitialized();
    // shown: whether the client gives the screen back to the game.
    static void OnHideGame(bool shown);

  protected:
    void onCreate() override;
    void onAppPause(bool paused) override;
};

}  // namespace game
