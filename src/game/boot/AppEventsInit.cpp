/*
 * Creation and resume take the same fork: a client that is ready is activated directly, one that
 * is not is initialized and activated from its callback. The static instance decides which copy
 * may do this.
 */
#include "game/boot/AppEventsInit.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/AppEvents.h"

namespace game {

void AppEventsInit::onCreate() {
    if (instance && instance.get() != this) {
        engine::Engine::get().destroy(&gameObject());
        return;
    }
    instance = this;
    if (!transform().parent()) {
        engine::Engine::get().keepAcrossLoads(&gameObject());
    }
    if (platform::AppEvents::isInitialized()) {
        platform::AppEvents::activateApp();
    } else {
        platform::AppEvents::initialize(&OnInitialized, &OnHideGame);
    }
}

void AppEventsInit::OnInitialized() {
    // Being called back does not prove success, so the client's state is asked again before
    // activating.
    if (platform::AppEvents::isInitialized()) {
        platform::AppEvents::activateApp();
    } else {
        engine::Log::info("Failed to initialise the social SDK");
    }
}

void AppEventsInit::OnHideGame(bool shown) {
    // The client can call with no engine left, hence the check; a scale of 0 stops scaled time
    // while the game is hidden.
    if (engine::Engine::exists()) {
        engine::Time::setScale(shown ? 1.0f : 0.0f);
    }
}

void AppEventsInit::onAppPause(bool paused) {
    // A copy on its way out stays quiet: the kept instance reports for the run.
    if (paused || instance.get() != this) {
        return;
    }
    if (platform::AppEvents::isInitialized()) {
        platform::AppEvents::activateApp();
    } else {
        platform::AppEvents::initialize([] { platform::AppEvents::activateApp(); });
    }
}

}  // namespace game
