// The autoplay bot: it plays through the screen alone, records each level and summarises the run.

#include "app/AutoPlayer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "TinyBoardParts.h"
#include "app/ScenarioRunner.h"
#include "app/ScriptInput.h"
#include "backend/headless/HeadlessBackend.h"
#include "engine/core/DataDir.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/board/PenSlot.h"
#include "game/board/PyramidGenerator.h"
#include "game/interaction/ComboBarController.h"
#include "game/interaction/Draggable.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/screen/UIManager.h"
#include "platform/Analytics.h"
#include "scenes/SceneCatalog.h"

namespace {

namespace fs = std::filesystem;
using apptest::seat;
using apptest::slot;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using Json = nlohmann::json;

// A level scene in miniature under the normal level's build index, with the game's own screen,
// play and level controllers: three slots in a row (red, blue, green) dealt as blue, red, free
// with green in the holding slot, a start overlay, and win and lose panels with their buttons.
// Its depth sets the move budget (depth squared): 1 cannot be won.
struct TinyLevel {
    static inline int depth = 3;
    static inline bool startButton = true;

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

        GameObject* cam = GameObject::create("Camera");
        cam->setTag(engine::Camera::kMainTag);
        cam->addComponent<engine::Camera>();
        cam->transform().setPosition({0, 2, -10});

        auto* gen = GameObject::create("Board")->addComponent<game::PyramidGenerator>();
        gen->setEnabled(false);
        gen->pyramidDepth = depth;
        game::PyramidGenerator::instance = gen;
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
            GameObject::create("Level" + std::to_string(i), &levels->transform());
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
        win->setActive(false);
        ui->winPanel = win;
        GameObject* lose = box("FailPanel", {540, 960}, {900, 1100}, root);
        button("RestartButton", lose->transform(),
               [] { game::UIManager::Instance->RestartTheScene(); });
        lose->setActive(false);
        ui->losePanel = lose;
    }
};

class AutoPlayerTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::DataDir::set(dir_);
        engine::PrefStore::open(dir_);
        platform::Analytics::reset();
        platform::Analytics::initialize();
        TinyLevel::depth = 3;
        TinyLevel::startButton = true;
    }
    void TearDown() override {
        platform::Analytics::reset();
        engine::PrefStore::close();
    }

    void useTinyLevel() {
        e.registerScene(scenes::SceneCatalog::kNormalLevel, "TinyLevel", &TinyLevel::build);
    }

    int run(const std::string& script) {
        std::istringstream in(script);
        return runner.run(in, "t.txt");
    }
    std::vector<Json> lines() const { return apptest::jsonLines(out_.str()); }
    // The level texts of the journal's progression events with that status.
    std::vector<std::string> journal(const char* status) const {
        std::vector<std::string> out;
        std::ifstream in(dir_ / platform::Analytics::kJournalName);
        for (std::string line; std::getline(in, line);) {
            Json j = Json::parse(line);
            if (j["type"] == "progression" && j["status"] == status) {
                out.push_back(j["level"]);
            }
        }
        return out;
    }

    apptest::TempFolder scratch_;
    const fs::path& dir_ = scratch_.path();
    backend::HeadlessBackend hb;
    engine::Engine e{&hb};
    std::ostringstream out_, err_;
    app::ScenarioRunner runner{e, out_, err_};
};

TEST_F(AutoPlayerTest, WinsOrLosesThroughTheScreenAndSummarisesEveryLevel) {
    struct Case {
        int depth;
        int won, lost;
        std::vector<std::string> captions;
        int storedLevel;
    } cases[] = {
        {3, 2, 0, {"Level 1", "Level 2"}, 2},
        // Out of moves after the first: lost, restarted, and the same level again.
        {1, 0, 2, {"Level 1", "Level 1"}, 0},
    };
    useTinyLevel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        engine::PrefStore::current().clear();
        TinyLevel::depth = c.depth;
        app::ScriptInput input(e);
        std::ostringstream bar;
        app::AutoPlayer bot(e, input, &bar);
        app::AutoPlayer::Result r = bot.play(2);
        ASSERT_EQ(r.failure, "");
        Json summary = Json::parse(app::AutoPlayer::summary(r));
        EXPECT_EQ(summary["played"], 2);
        EXPECT_EQ(summary["won"], c.won);
        EXPECT_EQ(summary["lost"], c.lost);
        ASSERT_EQ(summary["levels"].size(), 2u);
        int diamonds = 0;
        for (size_t i = 0; i < 2; ++i) {
            const Json& l = summary["levels"][i];
            EXPECT_EQ(l["level"], c.captions[i]);
            EXPECT_EQ(l["object"], game::LevelManager::kProceduralLevel);
            EXPECT_EQ(l["kind"], "CUBE");
            EXPECT_EQ(l["type"], "PYRAMID");
            EXPECT_EQ(l["depth"], c.depth);
            EXPECT_EQ(l["budget"], c.depth * c.depth);
            // Green home from the holding slot, blue aside, red home, blue home.
            EXPECT_EQ(l["moves"], c.won ? 4 : 1);
            EXPECT_EQ(l["stars"], c.won ? 3 : 1);
            diamonds += l["diamonds"].get<int>();
        }
        EXPECT_EQ(summary["totalDiamond"], diamonds);
        EXPECT_EQ(engine::PrefStore::current().getInt("currentLevelText", 0), c.storedLevel);
        std::string drawn = bar.str();
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn.back(), '\n');
        std::string last = drawn.substr(drawn.rfind('\r') + 1);
        EXPECT_EQ(last.substr(0, last.find_last_not_of(" \n") + 1),
                  "[####################] 2/2 " + c.captions[1]);
    }
}

TEST_F(AutoPlayerTest, ProgressBarFillsInProportion) {
    EXPECT_EQ(app::AutoPlayer::progressBar(0, 8, ""), "[....................] 0/8");
    EXPECT_EQ(app::AutoPlayer::progressBar(5, 10, "Level 6"),
              "[##########..........] 5/10 Level 6");
    EXPECT_EQ(app::AutoPlayer::progressBar(40, 40, "Level 40"),
              "[####################] 40/40 Level 40");
}

TEST_F(AutoPlayerTest, ScriptAutoplayPrintsTheSummaryAndDumpShowsCombosDiamondsAndPanels) {
    useTinyLevel();
    ASSERT_EQ(run("autoplay 1\n"), 0) << err_.str();
    Json summary = lines().at(0);
    EXPECT_EQ(summary["played"], 1);
    EXPECT_EQ(summary["won"], 1);
    EXPECT_EQ(summary["levels"][0]["level"], "Level 1");

    // By hand, the same board pays 1, then (after a move that breaks the run) 1 and 2.
    ASSERT_EQ(run("dump\ntap StartButton\ndrag hold 2\ndrag 0 hold\ndrag 1 0\ndrag hold 1\ndump\n"),
              0)
        << err_.str();
    Json before = lines().at(1), after = lines().at(2);
    EXPECT_EQ(before["winPanel"], false);
    EXPECT_EQ(before["losePanel"], false);
    EXPECT_EQ(before["collected"], 0);
    EXPECT_EQ(after["state"], "Win");
    EXPECT_EQ(after["winPanel"], true);
    EXPECT_EQ(after["losePanel"], false);
    EXPECT_EQ(after["combo"], 2);
    EXPECT_GT(after["barRate"].get<double>(), 0.2);
    EXPECT_EQ(after["collected"], 4);
    EXPECT_EQ(after["balance"], summary["totalDiamond"].get<int>() + 4);
}

TEST_F(AutoPlayerTest, AScreenWithoutItsStartButtonStopsTheRunNamingIt) {
    TinyLevel::startButton = false;
    useTinyLevel();
    EXPECT_EQ(run("autoplay 2\n"), app::ScenarioRunner::kFailed);
    EXPECT_EQ(lines().at(0)["played"], 0);
    EXPECT_NE(err_.str().find("Level 1 made no progress for 30 s"), std::string::npos)
        << err_.str();
    EXPECT_NE(err_.str().find("StartButton"), std::string::npos) << err_.str();
}

// The real normal level scene, once its screen has a start overlay button.
TEST_F(AutoPlayerTest, WinsTheFirstEightLevelsOfTheRealSceneInTheirRunOrder) {
    scenes::SceneCatalog::registerAll(e);
    e.loadScene(scenes::SceneCatalog::kNormalLevel);
    e.frame();
    if (!e.module<engine::UiSystem>().findControl("StartButton", true)) {
        GTEST_SKIP() << "the level screen has no StartButton yet";
    }
    engine::PrefStore::current().clear();
    app::ScriptInput input(e);
    app::AutoPlayer::Result r = app::AutoPlayer(e, input, nullptr).play(8);
    ASSERT_EQ(r.failure, "");
    Json summary = Json::parse(app::AutoPlayer::summary(r));
    EXPECT_EQ(summary["won"], 8);
    ASSERT_EQ(summary["levels"].size(), 8u);
    std::vector<std::string> levelTexts;
    for (int i = 0; i < 8; ++i) {
        const Json& l = summary["levels"][static_cast<size_t>(i)];
        SCOPED_TRACE(l.dump());
        EXPECT_EQ(l["level"], "Level " + std::to_string(i + 1));
        EXPECT_LE(l["moves"].get<int>(), l["budget"].get<int>());
        // Four generated pyramids growing from depth 3, then the first hand-made list.
        if (i < 4) {
            EXPECT_EQ(l["object"], game::LevelManager::kProceduralLevel);
            EXPECT_EQ(l["type"], "PYRAMID");
            EXPECT_EQ(l["depth"], 3 + i);
        } else {
            EXPECT_EQ(l["object"], i - 4);
        }
        levelTexts.push_back(std::to_string(i + 1));
    }
    EXPECT_EQ(engine::PrefStore::current().getInt("currentLevelText", 0), 8);
    EXPECT_EQ(summary["totalDiamond"], engine::PrefStore::current().getInt("totalDiamond", 0));
    EXPECT_EQ(journal("Start"), levelTexts);
    EXPECT_EQ(journal("Complete"), levelTexts);
}

// The game clears a store whose level list does not exist and loads the scene again; the bot
// follows it onto the fresh first level instead of waiting on the scene it started on.
TEST_F(AutoPlayerTest, FollowsTheSceneTheGameReloadsAfterClearingItsStore) {
    scenes::SceneCatalog::registerAll(e);
    ASSERT_EQ(run("set customLevelIndex 4\nset lvlType 0\nautoplay 1\n"), 0) << err_.str();
    Json summary = lines().at(0);
    EXPECT_EQ(summary["played"], 1);
    EXPECT_EQ(summary["won"], 1);
    EXPECT_EQ(summary["levels"][0]["level"], "Level 1");
    EXPECT_EQ(engine::PrefStore::current().getInt("currentLevelText", 0), 1);
}

}  // namespace
