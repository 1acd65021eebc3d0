// Stored progress the game never writes, damaged or edited by hand, never breaks the normal level
// scene: a level type or slot with no level behind it starts the game afresh, a step or counter
// out of range is held within what the progression can reach, and whatever the scene then shows
// is a real board that the bot plays and wins, after which the progression moves on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScenarioRunner.h"
#include "app/TinyBoardParts.h"
#include "backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PrefStore.h"
#include "game/level/LevelManager.h"
#include "scenes/LevelHarness.h"
#include "scenes/LevelLoader.h"
#include "scenes/SceneCatalog.h"

namespace {

using game::LevelManager;
using Json = nlohmann::json;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

class StoredProgressTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::PrefStore::open(dir_.path());
        scenes::SceneCatalog::registerAll(e_);
        content_ = scenes::LevelLoader::loadScene(scenes::SceneCatalog::kNormalLevel);
    }
    void TearDown() override { engine::PrefStore::close(); }

    // Runs the script; a failure names the line that stopped it.
    void run(const std::string& script) {
        std::istringstream in(script);
        ASSERT_EQ(runner_.run(in, "t.txt"), 0) << err_.str();
    }
    std::vector<Json> lines() const { return apptest::jsonLines(out_.str()); }
    static std::vector<int32_t> steps(const Json& prefs) {
        std::vector<int32_t> out;
        EXPECT_TRUE(LevelManager::fromJson(prefs.value("currentStepOfLevelJson", ""), out));
        return out;
    }

    // The deepest pyramid a generated slot reaches: its maximum, its configured start or the
    // restart depth.
    int deepest(int slot) const {
        const auto s = static_cast<size_t>(slot);
        return std::max({content_.maxLevelReachs[s], content_.currentStepOfLevel[s],
                         LevelManager::kRestartDepth});
    }
    const std::vector<int>& list(int c) const {
        const std::vector<int>* lists[] = {&content_.hexalvlpen, &content_.hexapencustom,
                                           &content_.hexalvlhexapen, &content_.pencustom};
        return *lists[c];
    }

    // A shown board really is one: every slot its level has, so it can be sorted.
    void expectFullBoard(const Json& dump) const {
        const int d = dump["depth"];
        size_t slots = static_cast<size_t>(d * (d + 1) / 2);
        if (dump["puzzleType"] == "CUBE") {
            slots = static_cast<size_t>(d * d);
        } else if (dump["puzzleType"] == "CUSTOM") {
            slots = content_.levels.at(dump["level"].get<size_t>()).slots.size();
        } else {
            EXPECT_GE(d, LevelManager::kMinDepth);
        }
        EXPECT_GT(slots, 0u);
        EXPECT_EQ(dump["slots"].size(), slots) << dump.dump();
    }

    scenes_test::TempDir dir_;
    backend::HeadlessBackend hb_{1080, 1920};
    engine::Engine e_{&hb_};
    std::ostringstream out_, err_;
    app::ScenarioRunner runner_{e_, out_, err_};
    scenes::SceneDesc content_;
};

struct AfreshCase {
    const char* name;
    const char* stored;
};

void PrintTo(const AfreshCase& c, std::ostream* os) {
    *os << c.name;
}

class ImpossibleSlot : public StoredProgressTest, public testing::WithParamInterface<AfreshCase> {};

const AfreshCase kAfreshCases[] = {
    {"GeneratedSlotOfACustomList", "set proceduralLevelIndex 2"},
    {"GeneratedSlot0", "set proceduralLevelIndex 0"},
    {"GeneratedSlotPastTheLast", "set proceduralLevelIndex 8"},
    {"NegativeGeneratedSlot", "set proceduralLevelIndex -1"},
    {"LevelType2", "set lvlType 2"},
    {"NegativeLevelType", "set lvlType -1"},
    {"CustomListPastTheLastWhileAPyramidIsDue", "set customLevelIndex 4"},
    {"CustomListPastTheLastWhenItIsDue", "set lvlType 0\nset customLevelIndex 7"},
};

TEST_P(ImpossibleSlot, ClearsTheStoreRestartsAndPlaysTheFirstLevel) {
    const AfreshCase& c = GetParam();
    run(std::string("set totalDiamond 40\nset soundStatus 0\n") + c.stored +
        "\nload 2\nframes 3\nprefs\ndump\nautoplay 1\n");
    std::vector<Json> out = lines();
    ASSERT_EQ(out.size(), 3u);
    EXPECT_FALSE(out[0].contains("totalDiamond")) << out[0].dump();
    EXPECT_FALSE(out[0].contains("soundStatus")) << out[0].dump();
    EXPECT_EQ(out[0].size(), 0u) << "the stored value went with the rest: " << out[0].dump();
    // The restarted scene shows what a new game shows.
    const Json& dump = out[1];
    EXPECT_EQ(dump["level"], LevelManager::kProceduralLevel);
    EXPECT_EQ(dump["puzzleObject"], "CUBE");
    EXPECT_EQ(dump["depth"], content_.currentStepOfLevel[4]);
    EXPECT_EQ(dump["caption"], "Level 1");
    expectFullBoard(dump);
    EXPECT_EQ(out[2]["won"], 1) << out[2].dump();
}

INSTANTIATE_TEST_SUITE_P(Cases, ImpossibleSlot, testing::ValuesIn(kAfreshCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Which step a damaged one is held at.
enum class Held { Lowest, Deepest, Configured };

struct FitCase {
    const char* name;
    const char* stored;
    int slot;  // the slot the level comes from: custom lists 0..3, generated pyramids 4..7
    Held held;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class StepOutOfRange : public StoredProgressTest, public testing::WithParamInterface<FitCase> {
  protected:
    int heldStep(const FitCase& c) const {
        const auto s = static_cast<size_t>(c.slot);
        const bool generated = c.slot >= LevelManager::kCustomSlots;
        switch (c.held) {
            case Held::Lowest:
                return generated ? LevelManager::kMinDepth : 0;
            case Held::Deepest:
                return generated ? deepest(c.slot) : content_.maxLevelReachs[s];
            case Held::Configured:
                break;
        }
        return content_.currentStepOfLevel[s];
    }
};

const FitCase kFitCases[] = {
    {"HugeDepth", "setstr currentStepOfLevelJson [0,0,0,0,100000,3,3,3]", 4, Held::Deepest},
    {"DepthBelowTwo", "setstr currentStepOfLevelJson [0,0,0,0,1,3,3,3]", 4, Held::Lowest},
    {"NegativeDepth", "setstr currentStepOfLevelJson [0,0,0,0,-7,3,3,3]", 4, Held::Lowest},
    {"LargestDepthInSlot6",
     "set proceduralLevelIndex 6\nsetstr currentStepOfLevelJson [0,0,0,0,3,3,2147483647,3]", 6,
     Held::Deepest},
    {"NoSteps", "setstr currentStepOfLevelJson []", 4, Held::Configured},
    {"NoStepForSlot7", "set proceduralLevelIndex 7\nsetstr currentStepOfLevelJson [0,0,0,0,5]", 7,
     Held::Configured},
    {"CustomStepPastItsList",
     "set lvlType 0\nset customLevelIndex 1\nsetstr currentStepOfLevelJson [0,99,0,0,3,3,3,3]", 1,
     Held::Deepest},
    {"NegativeCustomStep",
     "set lvlType 0\nset customLevelIndex 2\nsetstr currentStepOfLevelJson [0,0,-4,0,3,3,3,3]", 2,
     Held::Lowest},
};

TEST_P(StepOutOfRange, IsHeldInRangeKeepingTheRestAndTheWinMovesItOn) {
    const FitCase& c = GetParam();
    run(std::string("set totalDiamond 40\n") + c.stored +
        "\nload 2\nframes 2\ndump\nautoplay 1\nprefs\n");
    std::vector<Json> out = lines();
    ASSERT_EQ(out.size(), 3u);
    const Json &dump = out[0], &summary = out[1], &prefs = out[2];
    const int step = heldStep(c);
    const bool generated = c.slot >= LevelManager::kCustomSlots;
    if (generated) {
        const char* kinds[] = {"CUBE", "HEXAGON", "PENCIL", "BOTTLE"};
        EXPECT_EQ(dump["level"], LevelManager::kProceduralLevel);
        EXPECT_EQ(dump["puzzleObject"], kinds[c.slot - LevelManager::kCustomSlots]);
        EXPECT_EQ(dump["depth"], step) << "the board is built at the held depth";
    } else {
        EXPECT_EQ(dump["level"], list(c.slot).at(static_cast<size_t>(step)));
    }
    expectFullBoard(dump);

    ASSERT_EQ(summary["won"], 1) << summary.dump();
    const Json& played = summary["levels"][0];
    EXPECT_EQ(played["object"], dump["level"]);
    EXPECT_EQ(played["depth"], dump["depth"]);
    // Nothing else was lost: the balance is the stored one and the level's winnings.
    EXPECT_EQ(prefs["totalDiamond"], 40 + played["diamonds"].get<int>());
    EXPECT_EQ(prefs["currentLevelText"], 1);
    // The won level moved its slot on, or restarted it past its maximum.
    const std::vector<int32_t> after = steps(prefs);
    ASSERT_GE(after.size(), static_cast<size_t>(LevelManager::kSlots)) << prefs.dump();
    const int reach = content_.maxLevelReachs[static_cast<size_t>(c.slot)];
    const int restart = generated ? LevelManager::kRestartDepth : 0;
    EXPECT_EQ(after[static_cast<size_t>(c.slot)], step + 1 > reach ? restart : step + 1)
        << prefs.dump();
}

INSTANTIATE_TEST_SUITE_P(Cases, StepOutOfRange, testing::ValuesIn(kFitCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct CounterCase {
    const char* name;
    const char* stored;
    // Stored whole numbers after one won level.
    std::vector<std::pair<const char*, int64_t>> after;
    const char* caption;
};

void PrintTo(const CounterCase& c, std::ostream* os) {
    *os << c.name;
}

class StoredCounter : public StoredProgressTest, public testing::WithParamInterface<CounterCase> {};

const CounterCase kCounterCases[] = {
    {"DiamondBalanceAtTheTop", "set totalDiamond 2147483647", {{"totalDiamond", kMax}}, "Level 1"},
    {"LevelNumberAtTheTop",
     "set currentLevelText 2147483647",
     {{"currentLevelText", kMax}},
     "Level 2147483648"},
    // Held at the last level of a run, so this win hands over to a custom list.
    {"RunCountAtTheTop",
     "set levelCounter 2147483647",
     {{"levelCounter", 0}, {"lvlType", 0}, {"currentLevelText", 1}},
     "Level 1"},
    {"NegativeRunCount", "set levelCounter -50", {{"levelCounter", 1}}, "Level 1"},
    // The first announcement comes with the first handover.
    {"NegativeAnnouncementCount",
     "set levelCounter 3\nset unlockCounter -3",
     {{"unlockCounter", 1}, {"levelCounter", 0}},
     "Level 1"},
};

TEST_P(StoredCounter, SaturatesOrIsHeldAndTheLevelIsWon) {
    const CounterCase& c = GetParam();
    run(std::string(c.stored) + "\nautoplay 1\nprefs\n");
    std::vector<Json> out = lines();
    ASSERT_EQ(out.size(), 2u);
    const Json &summary = out[0], &prefs = out[1];
    ASSERT_EQ(summary["won"], 1) << summary.dump();
    EXPECT_EQ(summary["levels"][0]["level"], c.caption);
    EXPECT_GT(summary["levels"][0]["diamonds"].get<int>(), 0) << "the win paid diamonds";
    EXPECT_EQ(summary["totalDiamond"], prefs["totalDiamond"]);
    for (const auto& [key, value] : c.after) {
        EXPECT_EQ(prefs.value(key, Json()), value) << key << " in " << prefs.dump();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredCounter, testing::ValuesIn(kCounterCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
