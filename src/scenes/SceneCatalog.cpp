/*
 * Pairs each of the game's build indexes with a scene name and the function that fills that scene.
 */
#include "scenes/SceneCatalog.h"

#include "engine/core/Engine.h"
#include "scenes/LevelScene.h"
#include "scenes/MenuScene.h"
#include "scenes/SplashScene.h"
#include "scenes/showcase/ShowcaseScene.h"

namespace scenes {

void SceneCatalog::registerAll(engine::Engine& engine) {
    engine.registerScene(kSplash, "Splash", &SplashScene::build);
    engine.registerScene(kMainMenu, "MainMenu", [](engine::Scene& s) { MenuScene::build(s); });
    engine.registerScene(kNormalLevel, "NormalLevel",
                         [](engine::Scene& s) { LevelScene::build(s); });
    // Both level indexes run the same builder and pass it only the scene, so nothing in this call
    // tells a challenge from a normal level.
    engine.registerScene(kChallengeLevel, "ChallengeLevel",
                         [](engine::Scene& s) { LevelScene::build(s); });
    engine.registerScene(kShowcase, "KitShowcase",
                         [](engine::Scene& s) { ShowcaseScene::build(s); });
}

}  // namespace scenes
