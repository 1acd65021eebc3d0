// How a won or lost level moves the stored progression on, records challenge results and
// reports to analytics.

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Key.h"
#include "game/GameFixture.h"
#include "platform/Analytics.h"
#include "platform/RecordingAnalytics.h"

namespace {

using game::GameState;
using game::LevelManager;

class LevelOutcomeTest : public gametest::GameFixture {
  protected:
    // Analytics is static state shared by the tests, so it is reset before the recorder goes in,
    // and the recorder is in place before initialize() so that it receives what follows.
    void SetUp() override {
        GameFixture::SetUp();
        analytics = std::make_shared<platform::RecordingAnalytics>();
        platform::Analytics::reset();
        platform::Analytics::setSink(analytics);
        platform::Analytics::initialize();
    }
    void TearDown() override {
        platform::Analytics::reset();
        GameFixture::TearDown();
    }

    // What the level scene shows now: "P<slot>:<depth>" or "C<list>:<step>".
    std::string shown() {
        // Both kinds of level are read after start(), when the manager has taken its position from
        // the store. The list index doubles as the index into currentStepOfLevel.
        if (lm->lvlType == game::LevelType::PROCEDURALLEVEL) {
            return "P" + std::to_string(lm->proceduralLevelIndex) + ":" +
                   std::to_string(gen().pyramidDepth);
        }
        return "C" + std::to_string(lm->customLevelIndex) + ":" +
               std::to_string(lm->currentStepOfLevel[static_cast<size_t>(lm->customLevelIndex)]);
    }

    // Loads the scene, wins its level and returns what was shown.
    std::string winOne(const std::vector<int32_t>& maxSteps) {
        // Each call reloads the scene, so progress passes from one win to the next only through
        // the store. The caption is taken before LevelCompleted, which moves the progress on, and
        // the state must be Started or the win would be ignored.
        start();
        lm->maxLevelReachs = maxSteps;
        std::string s = shown();
        gm->_gameState = GameState::Started;
        lm->LevelCompleted();
        return s;
    }

    // Picks the level names of the progression events with this status, in the order they were
    // recorded. An event lacking a level gives an empty string.
    std::vector<std::string> progressionTexts(const char* status) {
        std::vector<std::string> out;
        for (const auto& ev : analytics->ofType("progression")) {
            if (ev.value("status", "") == status) {
                out.push_back(ev.value("level", ""));
            }
        }
        return out;
    }

    std::shared_ptr<platform::RecordingAnalytics> analytics;
};

TEST_F(LevelOutcomeTest, RunsAlternateBetweenGeneratedSlotsAndCustomLists) {
    // Entries 0 to 3 are the limits of the custom lists, entries 4 to 7 those of the generated
    // slots, in the same layout as the stored steps.
    const std::vector<int32_t> maxSteps{15, 15, 15, 15, 7, 7, 7, 7};
    std::vector<std::string> played;
    // Four pairs of a generated slot and a custom list, each played for four levels, make 32 wins;
    // the last two show how the second round begins.
    for (int i = 0; i < 34; ++i) {
        played.push_back(winOne(maxSteps));
    }
    const std::vector<std::string> expected{
        "P4:3", "P4:4", "P4:5", "P4:6", "C0:0", "C0:1", "C0:2", "C0:3", "P5:3", "P5:4", "P5:5",
        "P5:6", "C1:0", "C1:1", "C1:2", "C1:3", "P6:3", "P6:4", "P6:5", "P6:6", "C2:0", "C2:1",
        "C2:2", "C2:3", "P7:3", "P7:4", "P7:5", "P7:6", "C3:0", "C3:1", "C3:2", "C3:3",
        // Slot 4 resumes at the depth it had reached; passing its maximum sends it back to 3
        // and hands over after one level.
        "P4:7", "C0:4"};
    EXPECT_EQ(played, expected);
    EXPECT_EQ(store().getInt("currentLevelText"), 34);
    EXPECT_EQ(store().getInt("unlockCounter"), 7) << "seven announcements, then none";
    // List 0 was won five times and lists 1 to 3 four times each. Slots 5 to 7 went from depth 3
    // to 7, while slot 4 passed 7 and is back at 3.
    EXPECT_EQ(store().getString("currentStepOfLevelJson"), "[5,4,4,4,3,7,7,7]");
    std::vector<std::string> texts = progressionTexts("Complete");
    ASSERT_EQ(texts.size(), 34u);
    EXPECT_EQ(texts.front(), "1");
    EXPECT_EQ(texts.back(), "34");
}

TEST_F(LevelOutcomeTest, ASlotPassingItsMaximumRestartsAndSwitchesEarly) {
    // Slot 4 may go up to depth 4. Winning depth 3 gives 4, still allowed; winning depth 4 gives
    // 5, so the slot returns to 3 and the custom list takes over after two levels instead of four.
    const std::vector<int32_t> maxSteps{15, 15, 15, 15, 4, 7, 7, 7};
    EXPECT_EQ(winOne(maxSteps), "P4:3");
    EXPECT_EQ(winOne(maxSteps), "P4:4");
    EXPECT_EQ(winOne(maxSteps), "C0:0");
    EXPECT_EQ(store().getString("currentStepOfLevelJson"), "[1,0,0,0,3,3,3,3]");
    EXPECT_EQ(store().getInt("proceduralLevelIndex"), 5);
}

TEST_F(LevelOutcomeTest, UnlockAnnouncementReplacesTheWinDecorations) {
    // With a limit of 3 the very first win takes slot 4 past its maximum and ends the run, so one
    // win is enough to reach an announcement.
    const std::vector<int32_t> maxSteps{15, 15, 15, 15, 3, 7, 7, 7};
    start();
    engine::GameObject* winText = engine::GameObject::create("WinText");
    engine::GameObject* emoji = engine::GameObject::create("Emoji");
    engine::GameObject* unlockObj = engine::GameObject::create("Unlocked");
    auto* picture = unlockObj->addComponent<engine::Image>();
    unlockObj->setActive(false);
    lm->maxLevelReachs = maxSteps;
    lm->wintext = winText;
    lm->emoji = emoji;
    lm->UnlockedItemObj = picture;
    lm->UnlockedItems = {"pic0", "pic1", "pic2", "pic3", "pic4", "pic5", "pic6"};
    gm->_gameState = GameState::Started;
    lm->LevelCompleted();
    EXPECT_FALSE(winText->activeSelf());
    EXPECT_FALSE(emoji->activeSelf());
    EXPECT_TRUE(unlockObj->activeSelf());
    // The picture is chosen by the counter's value before this win, 0, and the counter then moves
    // to 1.
    EXPECT_EQ(picture->sprite, "pic0");
    EXPECT_EQ(store().getInt("unlockCounter"), 1);
}

TEST_F(LevelOutcomeTest, TestModeKeepsTheLevelNumber) {
    testMode = true;
    winOne({15, 15, 15, 15, 7, 7, 7, 7});
    EXPECT_EQ(store().getInt("currentLevelText", 0), 0);
    EXPECT_FALSE(store().has("currentLevel"));
    // The step still advances from 3 to 4 in test mode; only the level number is held back.
    EXPECT_EQ(store().getString("currentStepOfLevelJson"), "[0,0,0,0,4,3,3,3]");
}

TEST_F(LevelOutcomeTest, OnlyTheFirstWinOrLossOfARunningLevelCounts) {
    start();
    lm->LevelCompleted();
    lm->GameOver();
    EXPECT_EQ(gm->_gameState, GameState::NotStarted) << "nothing ends a level before it starts";
    gm->_gameState = GameState::Started;
    // The first call leaves Started, so the second loss and the late win find no running level and
    // report nothing. That is why a single Fail event is expected.
    lm->GameOver();
    lm->GameOver();
    lm->LevelCompleted();
    EXPECT_EQ(gm->_gameState, GameState::GameOver);
    EXPECT_EQ(progressionTexts("Fail"), std::vector<std::string>{"1"});
    EXPECT_TRUE(progressionTexts("Complete").empty());
    EXPECT_FALSE(store().has("levelCounter")) << "a loss leaves the progress alone";
}

TEST_F(LevelOutcomeTest, TheDKeyWinsWithoutShowingStars) {
    start();
    gm->_gameState = GameState::Started;
    hb.key(engine::Key::D);
    e->runFrames(2);
    EXPECT_EQ(gm->_gameState, GameState::Win);
    EXPECT_EQ(store().getInt("currentLevelText"), 1);
    // Starts at 1 because child 0 is not one of the rating stars.
    for (int i = 1; i < stars->childCount(); ++i) {
        EXPECT_FALSE(stars->child(i)->gameObject().activeSelf());
    }
}

TEST_F(LevelOutcomeTest, ChallengeWinsKeepTheBestStarsAndLeaveTheLevelNumber) {
    challenge = true;
    store().setInt("ChallengeLevel", 2);
    store().setString("completedLevelsJson", "[0,0,0,0]");
    store().setString("starCountLevelJson", "[0,0,0,0]");
    struct Win {
        int secondsUsed;
        const char* stars;
    };
    // 60 s: 3 stars with 12 s left, 1 star with 5.
    for (Win w : {Win{48, "[0,0,3,0]"}, Win{55, "[0,0,3,0]"}}) {
        // Set before start(), which builds the level; index 2 matches the stored ChallengeLevel.
        levels[2] = gametest::LevelDef().seconds(60);
        start();
        gm->_gameState = GameState::Started;
        gm->passingTime = w.secondsUsed;
        lm->LevelCompleted();
        EXPECT_EQ(store().getString("starCountLevelJson"), w.stars);
        EXPECT_EQ(store().getString("completedLevelsJson"), "[0,0,1,0]");
    }
    EXPECT_FALSE(store().has("currentLevelText"));
    EXPECT_FALSE(store().has("currentLevel"));
    EXPECT_EQ(progressionTexts("Complete"),
              (std::vector<std::string>{"1 Challenge", "1 Challenge"}));
}

}  // namespace
