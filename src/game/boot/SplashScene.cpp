#include "game/boot/SplashScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace game {

void SplashScene::onFirstFrame() {
    startedAt_ = engine::Time::unscaledElapsed();
    // The call is owned by this component, so it goes with the splash should anything else
    // load a scene first.
    delayCall(
        delay, [this] { loadNextScene(); }, true);
}

void SplashScene::onFrame() {
    if (progressBar && delay > 0) {
        progressBar->setFillAmount(
            static_cast<float>((engine::Time::unscaledElapsed() - startedAt_) / delay));
    }
}

void SplashScene::loadNextScene() const {
    engine::Engine& engine = engine::Engine::get();
    if (engine.hasScene(nextScene)) {
        engine.loadScene(nextScene);
        return;
    }
    engine::Log::warn("This build has no scene {}; the splash goes on to scene {}", nextScene,
                      fallbackScene);
    engine.loadScene(fallbackScene);
}

}  // namespace game
