// Where a released piece lands, and what a landing means for the level.

#include <gtest/gtest.h>

#include <functional>

#include "engine/tween/Tweens.h"
#include "game/GameFixture.h"

namespace gametest {
namespace {

using gametest::PrintTo;

using game::GameState;

// A generated cube piece settles this far in front of its slot.
const Vec3 kSettle{-0.02f, 0.0f, 0.3f};

class Drop : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Written before the tests call start(), so these levels are dealt with the tutorial flag
        // at 0.
        store().setInt("isTutorial", 0);
    }
    // The last slot of row 0, index 2 at a depth of 3. It is kept apart from slot 0, which serves
    // as the occupied target in the return cases.
    size_t rightmost() { return static_cast<size_t>(gen().pyramidDepth) - 1; }
};

TEST_F(Drop, IntoTheFreeSlotIsAMove) {
    start();
    game::PenSlot& from = slot(rightmost());
    game::PenSlot& apex = lastSlot();
    game::Draggable& p = pieceIn(from);
    drag(p, apex.transform().position());

    EXPECT_FALSE(p.isMoving);
    EXPECT_EQ(gm->MoveCounter, 1);
    // The budget here is 9, so one move leaves 8 and the fill drops to 1 - 1/9, about 0.889.
    EXPECT_EQ(gm->moveLeftText->text(), "You Have 8 Move to Finish the Level!");
    EXPECT_NEAR(gm->moveCountFill->fillAmount(), 1.0f - 1.0f / 9.0f, 1e-6f);
    EXPECT_EQ(apex.innerDraggable.get(), &p);
    EXPECT_FALSE(apex.isEmpty);
    EXPECT_FALSE(colliderOn(apex));
    // The two slots swap roles: the filled one turns its collider off and the freed one turns it
    // on. Unlike during the carry, the freed slot no longer names the piece.
    EXPECT_TRUE(from.isEmpty);
    EXPECT_TRUE(colliderOn(from));
    EXPECT_FALSE(from.innerDraggable);
    EXPECT_EQ(p.prevSlot.get(), &apex.transform());
    EXPECT_EQ(p.currentSlot.get(), &apex.transform());
    // The bookkeeping above is checked before this wait, so it must be complete at the release and
    // not when the movement ends. The piece then rests at the slot's position minus the offset: x
    // 0.02 higher and z 0.3 lower.
    settle();
    EXPECT_TRUE(near(p.transform().position(), apex.transform().position() - kSettle));
}

// A release point computed from the running test, since slot positions exist only once the level
// is dealt.
struct ReturnCase {
    const char* name;
    // Where the finger lets go, given the slot the piece came from.
    std::function<Vec3(Drop&, game::PenSlot& from)> where;
};

class Returns : public Drop, public testing::WithParamInterface<ReturnCase> {};

const ReturnCase kReturnCases[] = {
    {"onto an occupied slot",
     [](Drop& f, game::PenSlot&) { return f.slot(0).transform().position(); }},
    {"onto empty space", [](Drop&, game::PenSlot&) { return Vec3(3.5f, 8.0f, 0.5f); }},
    {"back into its own slot",
     [](Drop&, game::PenSlot& from) { return from.transform().position(); }},
};

TEST_P(Returns, ThePieceGoesBackAndNothingCounts) {
    start();
    // A combo under way must survive a drop that is not a move.
    combo->gameObject().setActive(true);
    combo->barRate = 0.5f;
    combo->ComboNum = 2;
    game::PenSlot& from = slot(rightmost());
    game::Draggable& p = pieceIn(from);
    drag(p, GetParam().where(*this, from));

    EXPECT_FALSE(p.isMoving);
    EXPECT_EQ(gm->MoveCounter, 0);
    EXPECT_EQ(gm->moveLeftText->text(), "You Have 9 Move to Finish the Level!");
    EXPECT_EQ(from.innerDraggable.get(), &p);
    EXPECT_FALSE(from.isEmpty);
    // Lifting the piece had opened the slot for drops; the return has to close it again, or the
    // slot would take a second piece.
    EXPECT_FALSE(colliderOn(from));
    EXPECT_EQ(p.prevSlot.get(), &from.transform());
    EXPECT_EQ(p.currentSlot.get(), &from.transform());
    EXPECT_TRUE(lastSlot().isEmpty);
    // The bar drains a little each frame, so 0.05 of room is left below the 0.5 set above. A
    // broken combo would read 0.
    EXPECT_GT(combo->barRate, 0.45f);
    EXPECT_EQ(combo->ComboNum, 2);
    settle();
    EXPECT_TRUE(near(p.transform().position(), from.transform().position() - kSettle));
}

INSTANTIATE_TEST_SUITE_P(Cases, Returns, testing::ValuesIn(kReturnCases),
                         [](const auto& info) { return testName(info.param.name); });

TEST_F(Drop, IntoTheHoldingSlotIsAMove) {
    start();
    // The holding slot is dealt full, so its own piece goes to the apex first. That is move one,
    // and the drop into the emptied slot is move two.
    drag(pieceIn(*hold), lastSlot().transform().position());
    ASSERT_EQ(gm->MoveCounter, 1);
    ASSERT_TRUE(hold->isEmpty);
    ASSERT_TRUE(colliderOn(*hold));
    game::Draggable& p = pieceIn(slot(rightmost()));
    drag(p, hold->transform().position());
    EXPECT_EQ(gm->MoveCounter, 2);
    EXPECT_EQ(hold->innerDraggable.get(), &p);
    EXPECT_FALSE(hold->isEmpty);
    EXPECT_TRUE(slot(rightmost()).isEmpty);
}

TEST_F(Drop, ADropEndsAShowingHint) {
    start();
    hand->setActive(true);
    gm->isHintActive = true;
    // The piece is let go over empty space and returns, so the hint must end on a drop that is not
    // a move as well.
    drag(pieceIn(slot(rightmost())), Vec3(3.5f, 8.0f, 0.5f));
    EXPECT_FALSE(gm->isHintActive);
    EXPECT_FALSE(hand->activeSelf());
}

// The expected turn is a function because both inputs, the slot's turn and the lifted piece's
// turn, are known only while the test runs.
struct SettleCase {
    const char* name;
    LevelDef def;
    // The turn a piece ends with in the free slot, from that slot's own turn.
    engine::Quat (*turn)(const engine::Quat& slot, const engine::Quat& lifted);
};

class Settling : public Drop, public testing::WithParamInterface<SettleCase> {};

// A custom level normally gives the piece its slot's turn, but the text pen flag brings back the
// generated level's rule of keeping the lifted turn. The screw level ignores both inputs and ends
// at a fixed rotation.
const SettleCase kSettleCases[] = {
    {"generated level keeps its turn", LevelDef(),
     [](const engine::Quat&, const engine::Quat& lifted) { return lifted; }},
    {"screw level turns half round", LevelDef().screwLevel(),
     [](const engine::Quat&, const engine::Quat&) { return engine::Quat::fromEuler(0, 180, 180); }},
    {"custom hexagon level takes the slot's turn", LevelDef().customLevel().hexagonLevel(),
     [](const engine::Quat& slot, const engine::Quat&) { return slot; }},
    {"custom level takes the slot's turn", LevelDef().customLevel(),
     [](const engine::Quat& slot, const engine::Quat&) { return slot; }},
    {"custom text pen level keeps its turn", LevelDef().customLevel().textPenLevel(),
     [](const engine::Quat&, const engine::Quat& lifted) { return lifted; }},
};

TEST_P(Settling, ALandedPieceSettlesIntoItsSlot) {
    const SettleCase& c = GetParam();
    // Tilts the slots by 25 degrees before the level is built. With untilted slots, keeping the
    // lifted turn and taking the slot's turn could give the same result.
    slotTemplateEuler = Vec3(0, 0, 25);
    showLevel(c.def);
    start();
    game::Draggable& p = pieceIn(slot(rightmost()));
    game::PenSlot& apex = lastSlot();
    press(p.transform().position());
    // Read after the press because lifting can itself turn the piece, as it does on screw levels.
    engine::Quat lifted = p.transform().rotation();
    moveTo(apex.transform().position());
    release(apex.transform().position());
    ASSERT_EQ(apex.innerDraggable.get(), &p);
    settle();
    // The piece's own offset is used in place of kSettle, which holds for generated cube levels
    // only.
    EXPECT_TRUE(near(p.transform().position(), apex.transform().position() - p.placementOffset));
    engine::Quat want = c.turn(apex.transform().rotation(), lifted);
    EXPECT_TRUE(sameRotation(p.transform().rotation(), want));
    // The cases differ: a lifted piece is not already turned like its slot.
    EXPECT_FALSE(sameRotation(lifted, apex.transform().rotation()));
}

INSTANTIATE_TEST_SUITE_P(Cases, Settling, testing::ValuesIn(kSettleCases),
                         [](const auto& info) { return testName(info.param.name); });

class FirstRunDrop : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        useFirstRunPair();
        start();
    }
};

// Plays the last move of the budget twice, once leaving the board unsolved and once solving it.
// The counter reaches 4 of 4 both times, so only the solved check separates a loss from a win,
// which must come first.
TEST_F(FirstRunDrop, TheMoveThatUsesUpTheBudgetLosesUnlessItSolves) {
    gm->_gameState = GameState::Started;
    ASSERT_EQ(gm->MaxMoveCount, 4);
    gm->MoveCounter = 3;
    firstRunMoveOne();  // the last move, and the board is not solved yet
    EXPECT_EQ(gm->MoveCounter, 4);
    EXPECT_EQ(gm->_gameState, GameState::GameOver);
    EXPECT_FALSE(stars->child(1)->gameObject().activeSelf());

    start();
    gm->_gameState = GameState::Started;
    firstRunMoveOne();
    // Set after the first move: at 3 any earlier, that move would use up the budget and end the
    // level before the second.
    gm->MoveCounter = 3;
    firstRunMoveTwo();  // the last move solves the board
    EXPECT_EQ(gm->MoveCounter, 4);
    EXPECT_EQ(gm->_gameState, GameState::Win);
    // A win that spends the whole budget earns the lowest result here, one star, so child 1 is on
    // and child 2 stays off.
    EXPECT_EQ(gm->starCount, 1);
    EXPECT_TRUE(stars->child(1)->gameObject().activeSelf());
    EXPECT_FALSE(stars->child(2)->gameObject().activeSelf());
}

TEST_F(FirstRunDrop, SolvingBeforeTheStartDoesNotWin) {
    firstRunMoveOne();
    firstRunMoveTwo();
    EXPECT_EQ(gm->MoveCounter, 2);
    // The board does count as solved, yet the state stays NotStarted. A win needs the level to be
    // under way, which is why the other tests set Started by hand.
    EXPECT_TRUE(gen().CheckSlots());
    EXPECT_EQ(gm->_gameState, GameState::NotStarted);
}

TEST_F(FirstRunDrop, EveryDropRestartsTheHandAtTheHoldingSlot) {
    ASSERT_TRUE(hand->activeSelf());
    game::Draggable& p = pieceIn(slot(1));
    // The hand is placed on screen from a world point, and this child's depth is used for both
    // ends of its path.
    float z = gen().pencilList[2]->transform().child(3)->position().z;
    Vec3 h = hold->transform().position();
    Vec2 from = screenOf(Vec3(h.x, h.y, z));
    // The hand must already be well away from its starting point, or a restart could not be told
    // from a hand that had not moved.
    ASSERT_GT((hand->transform().position().xy() - from).length(), 50.0f);

    drag(p, Vec3(3.5f, 8.0f, 0.5f));  // a drop that returns the piece
    EXPECT_EQ(gm->MoveCounter, 0);
    EXPECT_TRUE(engine::Tweens::isTweening(&hand->transform()));
    // The hand sets off again straight after the restart, so a distance of up to 20 is allowed for
    // the frames since the drop.
    EXPECT_LT((hand->transform().position().xy() - from).length(), 20.0f);
    // It then heads for slot 0.
    Vec3 s0 = slot(0).transform().position();
    Vec2 end = screenOf(Vec3(s0.x, s0.y, z));
    e->runFrames(60);
    EXPECT_LT((hand->transform().position().xy() - end).length(), 20.0f);
}

}  // namespace
}  // namespace gametest
