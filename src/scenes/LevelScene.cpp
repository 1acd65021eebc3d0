#include "scenes/LevelScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/board/PyramidGenerator.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "scenes/GameScreen.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelLoader.h"
#include "scenes/PieceCatalogue.h"

namespace scenes {

using engine::GameObject;

void LevelScene::build(engine::Scene& scene) {
    build(LevelLoader::loadScene(scene.buildIndex()));
}

void LevelScene::build(const SceneSpec& spec) {
    engine::Engine::DeferCreation batch;

    // The game screen's controllers and then the level manager take their creation turns first:
    // the level manager may restart the scene through the screen, and activates a level whose
    // builder reads both.
    GameScreen::Controllers screen = GameScreen::createControllers(spec.challenge);
    GameObject* lmObject = GameObject::create("LevelManager");
    auto* lm = lmObject->addComponent<game::LevelManager>();

    GameObject* cam = GameObject::create("Main Camera");
    cam->setTag(engine::Camera::kMainTag);
    auto* camera = cam->addComponent<engine::Camera>();
    camera->fieldOfView = 40.0f;
    camera->nearClip = 0.3f;
    camera->farClip = 200.0f;
    camera->clearColor = engine::Color(0.15f, 0.19f, 0.28f);
    cam->transform().setPosition(engine::Vec3(0, 5, -20));

    game::TriangleCalculator* cat = PieceCatalogue::build(spec.bottleColors);
    std::vector<GameObject*> slots = PieceCatalogue::slotTemplates(*cat);
    engine::Transform* hand = GameScreen::build(screen);

    GameObject* levels = GameObject::create("Levels");
    game::PyramidGenerator* generated = nullptr;
    for (size_t i = 0; i < spec.levels.size(); ++i) {
        bool isGenerated =
            !spec.challenge && static_cast<int>(i) == game::LevelManager::kProceduralLevel;
        game::PyramidGenerator* gen =
            LevelBuilder::build(spec.levels[i], levels->transform(), slots, hand, isGenerated);
        if (isGenerated) {
            generated = gen;
        }
    }

    lm->levelsParent = levels;
    lm->testMode = spec.testMode;
    lm->proceduralGenerator = generated;
    lm->maxLevelReachs = spec.maxLevelReachs;
    lm->currentStepOfLevel = spec.currentStepOfLevel;
    lm->hexalvlpen = spec.hexalvlpen;
    lm->hexapencustom = spec.hexapencustom;
    lm->hexalvlhexapen = spec.hexalvlhexapen;
    lm->pencustom = spec.pencustom;
    lm->gameManager = screen.game;
}

}  // namespace scenes
