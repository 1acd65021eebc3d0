#include "scenes/LevelScene.h"

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UnlockPictures.h"
#include "framework/utility/GameData.h"
#include "game/board/BoardFraming.h"
#include "game/board/ColorBlindHelp.h"
#include "game/board/LabelFloor.h"
#include "game/board/PyramidGenerator.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "scenes/GameScreen.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelLoader.h"
#include "scenes/PieceCatalogue.h"

namespace scenes {

using engine::GameObject;

namespace {

// The colour-blind help, for whatever board the level manager activates.
void addColorBlindHelp(const SymbolTable& table) {
    auto* help = GameObject::create("ColorBlindHelp")->addComponent<game::ColorBlindHelp>();
    help->symbols = table.symbols;
    help->spares = table.spares;
    // Labels read at every screen size too.
    help->gameObject().addComponent<game::LabelFloor>();
}

// The level object the stored progress can turn into a generated board of any kind.
bool isGeneratedLevel(const SceneDesc& desc, size_t i) {
    return !desc.challenge && static_cast<int>(i) == game::LevelManager::kProceduralLevel;
}

// The piece kinds the scene's boards can be made of: each level object's own, and every kind
// the generated level may be given when the progress is read.
PieceCatalogue::Kinds pieceKinds(const SceneDesc& desc) {
    PieceCatalogue::Kinds kinds;
    for (size_t i = 0; i < desc.levels.size(); ++i) {
        kinds.set(static_cast<size_t>(desc.levels[i].puzzleObject));
        if (isGeneratedLevel(desc, i)) {
            for (game::PuzzleObject k : {game::PuzzleObject::CUBE, game::PuzzleObject::HEXAGON,
                                         game::PuzzleObject::PENCIL, game::PuzzleObject::BOTTLE}) {
                kinds.set(static_cast<size_t>(k));
            }
        }
    }
    return kinds;
}

}  // namespace

void LevelScene::build(engine::Scene& scene) {
    // Held for the whole build, so a reload of changed files meanwhile cannot take it away.
    std::shared_ptr<const SceneDesc> desc = LevelLoader::keptScene(scene.buildIndex());
    build(*desc);
}

void LevelScene::build(const SceneDesc& desc) {
    // Every settings asset the scene's creation hooks read is read now, before anything is made:
    // broken content must stop the load here, not from inside a creation hook.
    GameScreen::Settings screenSettings = GameScreen::loadSettings();
    framework::GameData::Instance();
    engine::Engine::DeferCreation batch;

    // The game screen's controllers and then the level manager take their creation turns first:
    // the level manager may restart the scene through the screen, and activates a level whose
    // builder reads both.
    GameScreen::Controllers screen = GameScreen::createControllers(desc.challenge);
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
    // Confetti just in front of the camera, wherever the level puts it.
    GameObject* confetti = GameObject::create("WinParticle", &cam->transform());
    confetti->transform().setLocalPosition(engine::Vec3(0, 1.5f, 9));
    auto* fx = confetti->addComponent<engine::ParticleEffect>();
    fx->burstCount = 90;
    fx->maxParticles = 200;
    fx->startSpeed = {2.5f, 5.5f};
    fx->startSize = {0.08f, 0.18f};
    fx->lifetime = {1.0f, 1.8f};
    fx->gravityModifier = 0.25f;
    fx->radius = 0.3f;
    fx->startColorMin = engine::Color(1.0f, 0.35f, 0.3f);
    fx->startColorMax = engine::Color(0.35f, 0.8f, 1.0f);

    game::TriangleCalculator* cat = PieceCatalogue::build(desc.bottleColors, pieceKinds(desc));
    std::vector<GameObject*> slots = PieceCatalogue::slotTemplates(*cat);
    GameScreen::Parts parts = GameScreen::build(screen, screenSettings);
    addColorBlindHelp(desc.symbols);
    engine::Transform* hand = parts.tutorHand;
    auto* framing = cam->addComponent<game::BoardFraming>();
    if (parts.comboArea) {
        framing->reserved.emplace_back(parts.comboArea);
    }

    GameObject* levels = GameObject::create("Levels");
    game::PyramidGenerator* generated = nullptr;
    for (size_t i = 0; i < desc.levels.size(); ++i) {
        bool isGenerated = isGeneratedLevel(desc, i);
        game::PyramidGenerator* gen =
            LevelBuilder::build(desc.levels[i], levels->transform(), slots, hand, isGenerated);
        if (isGenerated) {
            generated = gen;
        }
    }

    lm->levelsParent = levels;
    lm->testMode = desc.testMode;
    lm->proceduralGenerator = generated;
    lm->maxLevelReachs = desc.maxLevelReachs;
    lm->currentStepOfLevel = desc.currentStepOfLevel;
    lm->hexalvlpen = desc.hexalvlpen;
    lm->hexapencustom = desc.hexapencustom;
    lm->hexalvlhexapen = desc.hexalvlhexapen;
    lm->pencustom = desc.pencustom;
    lm->gameManager = screen.game;
    lm->winParticle = fx;
    lm->wintext = parts.winText;
    lm->emoji = parts.emoji;
    lm->UnlockedItemObj = parts.unlockedItem;
    // One picture per "new puzzle" announcement, in the order they come.
    lm->UnlockedItems.assign(engine::kUnlockPictures.begin(), engine::kUnlockPictures.end());
}

}  // namespace scenes
