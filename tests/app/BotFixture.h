#pragma once
// The autoplay bots' tests: a level scene in miniature and a fixture with a fresh store, the
// analytics journal and a scenario runner on a headless engine.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "TinyBoardParts.h"
#include "app/ScenarioRunner.h"
#include "backend/headless/HeadlessBackend.h"
#include "engine/core/DataDir.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/PenSlot.h"
#include "game/board/PyramidGenerator.h"
#include "game/interaction/ComboBarController.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelSettings.h"
#include "game/screen/MultiplierCursor.h"
#include "game/screen/UIManager.h"
#include "platform/Analytics.h"
#include "platform/RemoteConfig.h"
#include "scenes/SceneCatalog.h"

namespace apptest {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// A level scene in miniature with the game's own screen, play and level controllers: three slots
// in a row (red, blue, green) dealt as blue, red, free with green in the holding slot, a start
// overlay, win and lose panels with their buttons, and the home button in front of them. Its
// depth sets the move budget (depth squared): 1 cannot be won. As a challenge level each level
// object gives `seconds` on the clock: 1 runs out before the board is sorted.
struct TinyLevel {
    static inline int depth = 3;
    static inline bool startButton = true;
    static inline bool challenge = false;
    static inline float seconds = 60;
    // The advert-paid controls: revive on the lose panel, the multiplier's claim on the win panel.
    static inline bool adverts = false;

    static void buildChallenge(engine::Scene& scene) {
        challenge = true;
        build(scene);
        challenge = false;
    }

    static GameObject* box(const char* name, Vec2 centre, Vec2 size, engine::Transform& parent) {
        return apptest::box(name, centre, size, &parent);
    }

    static void button(const char* name, engine::Transform& parent, void (*click)()) {
        box(name, {540, 400}, {400, 160}, parent)
            ->addComponent<engine::Button>()
            ->onClick.addListener(click);
    }

    static void build(engine::Scene&) {
        GameObject* screen = GameObject::create("Screen");
        screen->addComponent<engine::RectTransform>();
        screen->addComponent<engine::Canvas>();
        game::UIManager* ui = screen->addComponent<game::UIManager>();
        auto* gm = GameObject::create("GameManager")->addComponent<game::GameManager>();
        gm->isChallengeLevel = challenge;

        game::PyramidGenerator* gen = apptest::cameraAndBoard();
        gen->pyramidDepth = depth;
        const Color colors[] = {Color::red(), Color::blue(), Color::green()};
        std::vector<engine::Ref<game::PenSlot>> row;
        for (int i = 0; i < 3; ++i) {
            std::string name = "Slot" + std::to_string(i);
            GameObject* s = slot(name.c_str(), {-2.0f + 2.0f * i, 3, 0}, colors[i]);
            gen->pyramidCubeList.push_back(s);
            row.push_back(s->getComponent<game::PenSlot>());
        }
        gen->penSlotList.push_back(row);
        seat(*gen->pyramidCubeList[0], Color::blue());
        seat(*gen->pyramidCubeList[1], Color::red());
        GameObject* hold = slot("Hold", {0, 1, 0}, Color::white());
        hold->getComponent<game::PenSlot>()->isEmptySlot = true;
        seat(*hold, Color::green());
        gen->emptyArea = &hold->transform();

        // The generated level's object index must exist among the level objects.
        GameObject* levels = GameObject::create("Levels");
        for (int i = 0; i <= game::LevelManager::kProceduralLevel; ++i) {
            GameObject* level =
                GameObject::create("Level" + std::to_string(i), &levels->transform());
            if (challenge) {
                level->addComponent<game::LevelSettings>()->MaxGameSecond = seconds;
            }
        }
        auto* lm = GameObject::create("LevelManager")->addComponent<game::LevelManager>();
        lm->levelsParent = levels;
        lm->gameManager = gm;

        engine::Transform& root = screen->transform();
        GameObject* caption = box("LevelText", {540, 1800}, {600, 100}, root);
        ui->currentLevelText = caption->addComponent<engine::Text>();
        GameObject* combo = box("ComboBar", {60, 960}, {50, 500}, root);
        combo->addComponent<game::ComboBarController>();

        GameObject* overlay = box("StartOverlay", {540, 960}, {1080, 1920}, root);
        ui->mainMenu = overlay;
        if (startButton) {
            button("StartButton", overlay->transform(),
                   [] { game::UIManager::Instance->PlayArea(); });
        }
        GameObject* win = box("WinPanel", {540, 960}, {900, 1100}, root);
        button("NextButton", win->transform(),
               [] { game::UIManager::Instance->RestartTheScene(); });
        if (adverts) {
            GameObject* claim = box("ClaimButton", {540, 700}, {400, 160}, win->transform());
            engine::Ref<game::MultiplierCursor> cursor(
                claim->addComponent<game::MultiplierCursor>());
            cursor->button = claim;
            claim->addComponent<engine::Button>()->onClick.addListener([cursor] {
                if (cursor) {
                    cursor->GetButton();
                }
            });
        }
        win->setActive(false);
        ui->winPanel = win;
        GameObject* lose = box("FailPanel", {540, 960}, {900, 1100}, root);
        button("RestartButton", lose->transform(),
               [] { game::UIManager::Instance->RestartTheScene(); });
        if (adverts) {
            box("ReviveButton", {540, 700}, {400, 160}, lose->transform())
                ->addComponent<engine::Button>()
                ->onClick.addListener([] { game::UIManager::Instance->ReviveGame(); });
        }
        lose->setActive(false);
        ui->losePanel = lose;
        GameObject* home = box("HomeButton", {100, 1850}, {140, 100}, root);
        void (*goHome)() = challenge ? +[] { game::UIManager::Instance->HomeButtonWithChallenge(); }
                                     : +[] { game::UIManager::Instance->HomeButton(); };
        home->addComponent<engine::Button>()->onClick.addListener(goHome);
    }
};

class BotFixture : public testing::Test {
  protected:
    void SetUp() override {
        engine::DataDir::set(dir_);
        engine::PrefStore::open(dir_);
        platform::Analytics::reset();
        platform::Analytics::initialize();
        platform::RemoteConfig::reset();
        TinyLevel::depth = 3;
        TinyLevel::startButton = true;
        TinyLevel::seconds = 60;
        TinyLevel::adverts = false;
    }
    void TearDown() override {
        platform::Analytics::reset();
        platform::RemoteConfig::reset();
        engine::PrefStore::close();
    }

    // The real menu, with the tiny level as the normal level (and as the challenge level).
    void useTinyLevel(bool asChallenge = false) {
        scenes::SceneCatalog::registerAll(e);
        e.registerScene(scenes::SceneCatalog::kNormalLevel, "TinyLevel", &TinyLevel::build);
        if (asChallenge) {
            e.registerScene(scenes::SceneCatalog::kChallengeLevel, "TinyChallenge",
                            &TinyLevel::buildChallenge);
        }
    }

    int run(const std::string& script) {
        std::istringstream in(script);
        return runner.run(in, "t.txt");
    }
    std::vector<nlohmann::json> lines() const { return apptest::jsonLines(out_.str()); }
    // The level texts of the journal's progression events with that status.
    std::vector<std::string> journal(const char* status) const {
        std::vector<std::string> out;
        std::ifstream in(dir_ / platform::Analytics::kJournalName);
        for (std::string line; std::getline(in, line);) {
            nlohmann::json j = nlohmann::json::parse(line);
            if (j["type"] == "progression" && j["status"] == status) {
                out.push_back(j["level"]);
            }
        }
        return out;
    }

    apptest::TempFolder scratch_;
    const std::filesystem::path& dir_ = scratch_.path();
    backend::HeadlessBackend hb;
    engine::Engine e{&hb};
    std::ostringstream out_, err_;
    app::ScenarioRunner runner{e, out_, err_};
};

}  // namespace apptest
