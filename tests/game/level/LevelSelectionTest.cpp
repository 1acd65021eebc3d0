// Which level object a level scene shows for the stored progress, and the level captions.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/core/LogCapture.h"
#include "game/GameFixture.h"

namespace gametest {
namespace {

using gametest::PrintTo;

using game::LevelManager;

class LevelSelectionTest : public GameFixture {
  protected:
    // Counts the level objects switched on, so that a test can tell the chosen one is shown alone.
    int activeLevelCount() {
        int n = 0;
        for (int i = 0; i < levelsParent->transform().childCount(); ++i) {
            n += levelsParent->transform().child(i)->gameObject().activeSelf() ? 1 : 0;
        }
        return n;
    }
    // The play screen, the win panel and the fail panel each carry the level caption, and the
    // tests expect the same text on all three.
    std::vector<std::string> captions() {
        return {ui->currentLevelText->text(), ui->winPanelCurrentText->text(),
                ui->failPanelCurrentText->text()};
    }
};

struct SelectionCase {
    const char* name;
    bool challenge;
    // Writes the saved progress into the store before the scene starts.
    std::function<void(engine::PrefStore&)> stored;
    // Position of the expected level object under levelsParent; 16 is the generated pyramid in
    // these cases.
    int object;
    std::optional<PuzzleObject> kind;  // for the generated pyramid
    int depth;
    const char* caption;
};

class StoredProgress : public LevelSelectionTest,
                       public testing::WithParamInterface<SelectionCase> {};

// Captions are one above the stored currentLevelText, so 4 reads as Level 5 and an empty store as
// Level 1. Where no steps are stored, the depth comes from the steps the test configures.
const SelectionCase kSelectionCases[] = {
    {"fresh store", false, [](engine::PrefStore&) {}, 16, PuzzleObject::CUBE, 2, "Level 1"},
    {"custom list 2 at step 5", false,
     [](engine::PrefStore& s) {
         // Type 0 selects the custom lists. List 2 at step 5 leads to object (5 + 6) % 16 = 11.
         s.setInt("lvlType", 0);
         s.setInt("customLevelIndex", 2);
         s.setString("currentStepOfLevelJson", "[0,0,5,0,3,3,3,3]");
         s.setInt("currentLevelText", 4);
     },
     (5 + 6) % 16, std::nullopt, 0, "Level 5"},
    {"procedural slot 5", false, [](engine::PrefStore& s) { s.setInt("proceduralLevelIndex", 5); },
     16, PuzzleObject::HEXAGON, 3, "Level 1"},
    {"procedural slot 6", false, [](engine::PrefStore& s) { s.setInt("proceduralLevelIndex", 6); },
     16, PuzzleObject::PENCIL, 4, "Level 1"},
    {"procedural slot 7", false, [](engine::PrefStore& s) { s.setInt("proceduralLevelIndex", 7); },
     16, PuzzleObject::BOTTLE, 5, "Level 1"},
    {"stored steps replace the configured ones", false,
     [](engine::PrefStore& s) {
         // Slot 4 has a configured depth of 2, so a pyramid of depth 6 can only come from the
         // stored text.
         s.setString("currentStepOfLevelJson", "[0,0,0,0,6,3,3,3]");
         s.setInt("currentLevelText", 41);
     },
     16, PuzzleObject::CUBE, 6, "Level 42"},
    {"unreadable stored steps keep the configured ones", false,
     [](engine::PrefStore& s) { s.setString("currentStepOfLevelJson", "[0,0,"); }, 16,
     PuzzleObject::CUBE, 2, "Level 1"},
    {"challenge level 5", true,
     [](engine::PrefStore& s) {
         // A challenge takes both object and caption from ChallengeLevel: object 5, Level 6. The
         // other two values are there to show that normal progress is ignored.
         s.setInt("ChallengeLevel", 5);
         s.setInt("currentLevelText", 9);
         s.setInt("lvlType", 0);
     },
     5, std::nullopt, 0, "Level 6"},
};

TEST_P(StoredProgress, PicksTheLevelObjectAndCaption) {
    const SelectionCase& c = GetParam();
    // The depths of slots 4 to 7 differ from one another, so reading the wrong slot would show up
    // in the depth check.
    steps = {0, 0, 0, 0, 2, 3, 4, 5};
    challenge = c.challenge;
    c.stored(store());
    start();

    EXPECT_EQ(lm->currentLevel, c.object);
    EXPECT_EQ(activeLevelCount(), 1);
    GameObject& shown = levelsParent->transform().child(c.object)->gameObject();
    EXPECT_TRUE(shown.activeSelf());
    // The manager must hold the settings of the object shown, not those of another level.
    EXPECT_EQ(lm->levelSettings.get(), shown.getComponent<game::LevelSettings>());
    if (c.kind) {
        auto* g = shown.getComponent<game::PyramidGenerator>();
        EXPECT_EQ(g->puzzleObject, *c.kind);
        EXPECT_EQ(g->pyramidDepth, c.depth);
    }
    for (const std::string& text : captions()) {
        EXPECT_EQ(text, c.caption);
    }
}

// GoogleTest accepts only letters, digits and underscores in these names, so the spaced case names
// are converted.
INSTANTIATE_TEST_SUITE_P(Cases, StoredProgress, testing::ValuesIn(kSelectionCases),
                         [](const auto& info) { return testName(info.param.name); });

struct MissingCase {
    const char* name;
    bool challenge;
    int levels;
    int challengeLevel;
};

class MissingObject : public LevelSelectionTest, public testing::WithParamInterface<MissingCase> {};

// The generated level needs object 16, which a list of 12 lacks. With 17 objects the last valid
// index is 16, so 17 is the first one out of range.
const MissingCase kMissingCases[] = {
    {"generated level past the list", false, 12, 0},
    {"challenge index equal to the count", true, 17, 17},
};

TEST_P(MissingObject, ClearsTheStoreAndReloads) {
    const MissingCase& c = GetParam();
    challenge = c.challenge;
    levelCount = c.levels;
    store().setInt("ChallengeLevel", c.challengeLevel);
    // These keys have nothing to do with level choice; finding them gone shows that the whole
    // store is cleared.
    store().setInt("totalDiamond", 50);
    store().setInt("soundStatus", 0);
    engine::LogCapture log;
    // The scene is loaded by hand and given a single frame, so the state between clearing the
    // store and the reload can be checked.
    e->loadScene(kScene);
    e->frame();

    EXPECT_TRUE(log.contains("does not exist"));
    EXPECT_FALSE(store().has("totalDiamond"));
    EXPECT_FALSE(store().has("soundStatus"));
    EXPECT_FALSE(store().has("ChallengeLevel"));
    // Selection carries on with the first level object until the reload.
    EXPECT_EQ(lm->currentLevel, 0);
    EXPECT_TRUE(levelsParent->transform().child(0)->gameObject().activeSelf());
    EXPECT_EQ(activeLevelCount(), 1);
    // The reload is pending at this point, and the next frame must build the scene exactly once
    // more.
    int before = builds;
    e->frame();
    EXPECT_EQ(builds, before + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingObject, testing::ValuesIn(kMissingCases),
                         [](const auto& info) { return testName(info.param.name); });

TEST_F(LevelSelectionTest, TheDevelopmentKeyWinsOnlyARunningLevel) {
    start();
    // The level has not been started yet, so the key must do nothing.
    hb.key(engine::Key::D);
    e->frame();
    EXPECT_EQ(gm->_gameState, game::GameState::NotStarted);

    gm->_gameState = game::GameState::Started;
    hb.key(engine::Key::D);
    e->frame();
    EXPECT_EQ(gm->_gameState, game::GameState::Win);
    // Without a drop, nothing rated the level.
    EXPECT_FALSE(stars->child(1)->gameObject().activeSelf());
}

TEST(LevelJson, WritesCompactArraysAndReadsThemBack) {
    EXPECT_EQ(LevelManager::toJson({0, 0, 0}), "[0,0,0]");
    EXPECT_EQ(LevelManager::toJson({}), "[]");
    // The smallest value is written as a subtraction because 2147483648 does not fit a 32-bit int
    // literal.
    const std::vector<int32_t> values{-2147483647 - 1, -5, 0, 7, 2147483647};
    EXPECT_EQ(LevelManager::toJson(values), "[-2147483648,-5,0,7,2147483647]");
    std::vector<int32_t> back;
    ASSERT_TRUE(LevelManager::fromJson(LevelManager::toJson(values), back));
    EXPECT_EQ(back, values);
    // Spaces are accepted, and the result replaces the five values already in the vector instead
    // of being added to them.
    ASSERT_TRUE(LevelManager::fromJson(" [ 1 , 2 ] ", back));
    EXPECT_EQ(back, (std::vector<int32_t>{1, 2}));
}

TEST(LevelJson, RejectsTextThatIsNotAnIntegerArray) {
    for (const char* text : {"", "[", "[1,", "{}", "null", "3", "[1.5]", "[\"1\"]", "[[1]]",
                             "[2147483648]", "[-2147483649]", "[true]"}) {
        SCOPED_TRACE(text);
        // A failed read must leave the vector untouched. The level manager's fallback to its
        // configured steps shows the same behaviour from outside.
        std::vector<int32_t> out{9, 9};
        EXPECT_FALSE(LevelManager::fromJson(text, out));
        EXPECT_EQ(out, (std::vector<int32_t>{9, 9}));
    }
}

}  // namespace
}  // namespace gametest
