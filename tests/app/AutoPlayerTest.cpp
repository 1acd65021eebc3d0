// The autoplay bot: it plays through the screen alone, records each level and summarises the run.

#include "app/AutoPlayer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BotFixture.h"
#include "app/ScriptInput.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/UiSystem.h"
#include "game/level/LevelManager.h"
#include "scenes/SceneCatalog.h"

namespace {

using apptest::TinyLevel;
using Json = nlohmann::json;

class AutoPlayerTest : public apptest::BotFixture {};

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

// A player starts on the menu: whatever is on show, the bot gets the menu (its first visit
// stores the challenge lists), leaves the challenge tab for the home tab, and taps play.
TEST_F(AutoPlayerTest, StartsFromTheMenusPlayButtonWhateverIsOnShow) {
    struct Case {
        const char* label;
        const char* before;  // script lines before the bot
    } cases[] = {
        {"NothingLoaded", ""},
        {"LevelOnShow", "load 2\nframes 2\n"},
        {"MenuOnShow", "load 1\nframes 2\n"},
        {"ChallengeTabOnShow", "load 1\nframes 2\ntap ChallengeTab\n"},
    };
    useTinyLevel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::PrefStore::current().clear();
        out_.str("");
        ASSERT_EQ(run(std::string(c.before) + "autoplay 1\nprefs\n"), 0) << err_.str();
        Json summary = lines().at(0), prefs = lines().at(1);
        EXPECT_EQ(summary["won"], 1);
        EXPECT_EQ(summary["levels"][0]["level"], "Level 1");
        EXPECT_TRUE(prefs.contains("activeChallengeLevels")) << prefs.dump();
        EXPECT_EQ(prefs["currentLevelText"], 1);
    }
}

// A build without a menu has nowhere else to start: the bot starts at the level.
TEST_F(AutoPlayerTest, WithoutAMenuStartsAtTheLevel) {
    e.registerScene(scenes::SceneCatalog::kNormalLevel, "TinyLevel", &TinyLevel::build);
    ASSERT_EQ(run("autoplay 1\n"), 0) << err_.str();
    EXPECT_EQ(lines().at(0)["won"], 1);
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
        // Four generated pyramids growing from the two-row tutorial pyramid, then the first
        // hand-made list.
        if (i < 4) {
            EXPECT_EQ(l["object"], game::LevelManager::kProceduralLevel);
            EXPECT_EQ(l["type"], "PYRAMID");
            EXPECT_EQ(l["depth"], 2 + i);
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
