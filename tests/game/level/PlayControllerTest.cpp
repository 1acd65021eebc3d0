// Move budget, star rating and the challenge countdown of the play controller.

#include <gtest/gtest.h>

#include "game/GameFixture.h"

namespace gametest {
namespace {

using gametest::PrintTo;

using game::GameState;

class PlayControllerTest : public GameFixture {
  protected:
    // Earlier ratings leave their stars switched on, so tests that rate several times on one scene
    // hide them before each round.
    void hideStars() {
        for (int i = 0; i < stars->childCount(); ++i) {
            stars->child(i)->gameObject().setActive(false);
        }
    }
    int activeStars() {
        int n = 0;
        for (int i = 0; i < stars->childCount(); ++i) {
            n += stars->child(i)->gameObject().activeSelf() ? 1 : 0;
        }
        return n;
    }
};

// One board definition and the move budget it should lead to.
struct BudgetCase {
    const char* name;
    LevelDef def;
    int budget;
};

class Budget : public PlayControllerTest, public testing::WithParamInterface<BudgetCase> {};

// Without a custom move count the budget is the square of the board's depth, 4 x 4 = 16 or 3 x 3 =
// 9. A custom count of 25 takes precedence, whatever the shape or the number of slots.
const BudgetCase kBudgetCases[] = {
    {"pyramid of depth 4", LevelDef().rows(4), 16},
    {"square board of depth 3", LevelDef().board(PuzzleType::CUBE), 9},
    {"custom move count on a pyramid", LevelDef().rows(4).customLevel().moves(25), 25},
    {"custom move count on a hand laid board",
     LevelDef()
         .board(PuzzleType::CUSTOM)
         .customLevel()
         .moves(25)
         .slot(Vec3(-1.5f, 0, 0))
         .slot(Vec3(0, 0, 0))
         .slot(Vec3(1.5f, 0, 0)),
     25},
};

TEST_P(Budget, ComesFromTheBoardOrTheLevelRecord) {
    const BudgetCase& c = GetParam();
    showLevel(c.def, 3);
    start();
    EXPECT_EQ(gm->MaxMoveCount, c.budget);
    EXPECT_EQ(gm->moveLeftText->text(),
              "You Have " + std::to_string(c.budget) + " Move to Finish the Level!");
    // No move has been made yet, so the bar starts full.
    EXPECT_FLOAT_EQ(gm->moveCountFill->fillAmount(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Budget, testing::ValuesIn(kBudgetCases),
                         [](const auto& info) { return testName(info.param.name); });

TEST_F(PlayControllerTest, MovesLeftRateTheNormalLevel) {
    showLevel(LevelDef().rows(4));
    start();
    ASSERT_EQ(gm->MaxMoveCount, 16);
    // Three stars need 4 moves left of 16 (3 is below 3.2), two need 2 (1 is below 1.6).
    const std::pair<int, int> leftToStars[] = {{16, 3}, {4, 3}, {3, 2}, {2, 2}, {1, 1}, {0, 1}};
    for (auto [left, expected] : leftToStars) {
        SCOPED_TRACE(left);
        hideStars();
        // MoveCounter holds the moves used, so 4 left of 16 means a counter of 12.
        gm->MoveCounter = 16 - left;
        EXPECT_EQ(gm->CalculateStar(), expected);
        EXPECT_EQ(gm->starCount, expected);
        // Child 0 is not a rating star and must stay hidden; star n is child n, and the stars
        // light up from the first to the rated one.
        EXPECT_FALSE(stars->child(0)->gameObject().activeSelf());
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(stars->child(i)->gameObject().activeSelf(), i <= expected) << "star " << i;
        }
    }
}

TEST_F(PlayControllerTest, ElapsedSecondsRateTheChallengeLevel) {
    challenge = true;
    levels[0] = LevelDef().seconds(60);
    start();
    // The limits sit at a fifth and a tenth of the 60 s. 48 s used leaves 12 and keeps three
    // stars, 49 leaves 11 and gives two; 54 leaves 6 and keeps two, 55 leaves 5 and gives one.
    const std::pair<int, int> elapsedToStars[] = {{0, 3},  {48, 3}, {49, 2},
                                                  {54, 2}, {55, 1}, {60, 1}};
    for (auto [elapsed, expected] : elapsedToStars) {
        SCOPED_TRACE(elapsed);
        hideStars();
        gm->passingTime = elapsed;
        EXPECT_EQ(gm->CalculateStar(), expected);
        EXPECT_EQ(activeStars(), expected);
    }
}

TEST_F(PlayControllerTest, CountdownRunsOnlyWhileStartedAndLosesAtZero) {
    // Challenge mode and the time limit are set before start(), which reads them to fill the label
    // and the bar.
    challenge = true;
    levels[0] = LevelDef().seconds(90);
    hb.setFrameTime(0.125f);  // eight exact frames a second
    start();
    EXPECT_EQ(gm->moveLeftText->text(), "01:30");
    EXPECT_FLOAT_EQ(gm->moveCountFill->fillAmount(), 1.0f);

    e->runFrames(160);  // 20 s before the player starts
    EXPECT_EQ(gm->moveLeftText->text(), "01:30");
    EXPECT_EQ(gm->passingTime, 0);
    EXPECT_EQ(gm->_gameState, GameState::NotStarted);

    gm->_gameState = GameState::Started;
    e->frame();  // the second that ran out while waiting counts at once
    EXPECT_EQ(gm->moveLeftText->text(), "01:29");
    // Eight frames of 0.125 s are one second, so exactly one more tick falls here.
    e->runFrames(8);
    EXPECT_EQ(gm->moveLeftText->text(), "01:28");
    // The bar shows the share of time left: two ticks out of 90 leave 88.
    EXPECT_NEAR(gm->moveCountFill->fillAmount(), 88.0f / 90.0f, 1e-5f);

    // One tick per second until a second is left.
    while (gm->MoveSecond > 1 && gm->passingTime < 200) {
        e->frame();
    }
    EXPECT_EQ(gm->moveLeftText->text(), "00:01");
    EXPECT_EQ(gm->_gameState, GameState::Started);
    e->runFrames(8);
    EXPECT_EQ(gm->moveLeftText->text(), "00:00");
    EXPECT_EQ(gm->passingTime, 90);
    EXPECT_EQ(gm->_gameState, GameState::GameOver);
    // Another 2.5 s pass after the loss, and the count must stay at 90 because the game is no
    // longer in Started.
    e->runFrames(20);
    EXPECT_EQ(gm->passingTime, 90);
}

// Both parts are padded to two digits; 59 and 600 check that minutes begin only at 60 s and may
// take two digits themselves.
TEST(Countdown, ShowsMinutesAndSeconds) {
    EXPECT_EQ(game::GameManager::countdownText(90), "01:30");
    EXPECT_EQ(game::GameManager::countdownText(600), "10:00");
    EXPECT_EQ(game::GameManager::countdownText(59), "00:59");
    EXPECT_EQ(game::GameManager::countdownText(0), "00:00");
}

TEST_F(PlayControllerTest, ANormalLevelHasNoCountdown) {
    // The level record has a time limit, but challenge mode is off, so the limit must have no
    // effect and the label shows the move budget.
    levels[0] = LevelDef().seconds(30);
    chooseObject(0);
    start();
    gm->_gameState = GameState::Started;
    e->runFrames(120);
    EXPECT_EQ(gm->passingTime, 0);
    EXPECT_EQ(gm->MoveSecond, 0.0f);
    EXPECT_EQ(gm->moveLeftText->text(), "You Have 9 Move to Finish the Level!");
}

TEST_F(PlayControllerTest, TheStoredBalanceIsShownOnTheFirstFrame) {
    // The first round leaves the key unset and so checks the default of 0; the second stores 120
    // and starts the scene again to read it.
    for (int balance : {0, 120}) {
        SCOPED_TRACE(balance);
        if (balance) {
            store().setInt("totalDiamond", balance);
        }
        start();
        EXPECT_EQ(gm->totalDiamond, balance);
        EXPECT_EQ(ui->totalDiamondText->text(), std::to_string(balance));
    }
}

TEST_F(PlayControllerTest, UsingUpTheBudgetOnAnUnsolvedBoardLoses) {
    start();
    gm->_gameState = GameState::Started;
    // UpdateMoveText works out the moves left as the budget minus the counter: 9 - 8 = 1, which is
    // not yet a loss.
    gm->MoveCounter = gm->MaxMoveCount - 1;
    gm->UpdateMoveText();
    EXPECT_EQ(gm->moveLeftText->text(), "You Have 1 Move to Finish the Level!");
    EXPECT_NEAR(gm->moveCountFill->fillAmount(), 1.0f / 9.0f, 1e-6f);
    EXPECT_EQ(gm->_gameState, GameState::Started);

    // No move is left and no drop has solved the board, so the same call now ends the level.
    gm->MoveCounter = gm->MaxMoveCount;
    gm->UpdateMoveText();
    EXPECT_EQ(gm->_gameState, GameState::GameOver);
    // The label keeps the last count.
    EXPECT_EQ(gm->moveLeftText->text(), "You Have 1 Move to Finish the Level!");
}

}  // namespace
}  // namespace gametest
