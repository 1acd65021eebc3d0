// Picking pieces up with a touch and carrying them under the finger.

#include <gtest/gtest.h>

#include "game/GameFixture.h"

namespace gametest {
namespace {

using gametest::PrintTo;

using game::GameState;

class DragInput : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Stored before any test calls start(), so the level comes up with the tutorial flag
        // already at 0.
        store().setInt("isTutorial", 0);
    }
    // A board piece away from the holding slot: the one in the rightmost slot of row 0.
    game::Draggable& farPiece() {
        // Row 0 comes first in slot order and has pyramidDepth slots, so a depth of 3 gives index
        // 2.
        return pieceIn(slot(static_cast<size_t>(gen().pyramidDepth) - 1));
    }
};

// One level set-up and the world z at which its piece must be carried.
struct LiftCase {
    const char* name;
    LevelDef def;
    float depth;
};

class Lift : public DragInput, public testing::WithParamInterface<LiftCase> {};

// The rows show which setting wins. A screw level overrides both the kind and the custom flag: a
// torus goes from -5 to -6.55, and a nail on a custom screw level also gets -6.55, not its own
// -5.55. A hexagon level is not the same as hexagon pieces: on a custom level the first gives
// -6.55 and the second -7.
const LiftCase kLiftCases[] = {
    {"cube on a generated level", LevelDef(), -6.55f},
    {"cube on a custom level", LevelDef().customLevel(), -7.0f},
    {"cube on a custom hexagon level", LevelDef().customLevel().hexagonLevel(), -6.55f},
    {"hexagon on a custom level", LevelDef().pieces(PuzzleObject::HEXAGON).customLevel(), -7.0f},
    {"hexagon on a generated level", LevelDef().pieces(PuzzleObject::HEXAGON), -6.55f},
    {"torus", LevelDef().pieces(PuzzleObject::TORUS), -5.0f},
    {"pastel", LevelDef().pieces(PuzzleObject::PASTEL), -5.0f},
    {"bulb", LevelDef().pieces(PuzzleObject::BULB), -5.0f},
    {"nail", LevelDef().pieces(PuzzleObject::NAIL), -5.55f},
    {"screw", LevelDef().pieces(PuzzleObject::SCREW), -5.55f},
    {"flat screw", LevelDef().pieces(PuzzleObject::FLATSCREW), -5.55f},
    {"pencil", LevelDef().pieces(PuzzleObject::PENCIL), -5.55f},
    {"bottle", LevelDef().pieces(PuzzleObject::BOTTLE), -5.55f},
    {"torus on a screw level", LevelDef().pieces(PuzzleObject::TORUS).screwLevel(), -6.55f},
    {"nail on a custom screw level",
     LevelDef().pieces(PuzzleObject::NAIL).customLevel().screwLevel(), -6.55f},
};

TEST_P(Lift, APickedUpPieceRisesToItsKindsDepthUnderTheFinger) {
    const LiftCase& c = GetParam();
    showLevel(c.def);
    start();
    game::Draggable& p = farPiece();
    game::PenSlot& from = slot(static_cast<size_t>(gen().pyramidDepth) - 1);
    // Taken before the press, since the piece changes depth once lifted. Its new position must
    // still project to this screen point within half a unit, so the piece does not jump away from
    // the finger.
    Vec2 finger = screenOf(p.transform().position());
    press(p.transform().position());

    EXPECT_TRUE(p.dragging);
    EXPECT_TRUE(p.isMoving);
    EXPECT_EQ(p.toDrag.get(), &p.transform());
    EXPECT_FLOAT_EQ(p.transform().position().z, c.depth);
    EXPECT_LT((screenOf(p.transform().position()) - finger).length(), 0.5f);
    if (c.def.screw) {
        // On screw levels the lift also turns the piece half round about the y axis.
        EXPECT_TRUE(sameRotation(p.transform().rotation(), engine::Quat::fromEuler(0, 180, 0)));
    }
    // The slot it left takes drops again but still names it.
    EXPECT_TRUE(from.isEmpty);
    EXPECT_TRUE(colliderOn(from));
    EXPECT_EQ(from.innerDraggable.get(), &p);
    // No other piece moved.
    for (auto& obj : gen().pencilList) {
        auto* other = obj->getComponent<game::Draggable>();
        if (other != &p) {
            EXPECT_FALSE(other->isMoving);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Lift, testing::ValuesIn(kLiftCases),
                         [](const auto& info) { return testName(info.param.name); });

TEST_F(DragInput, TheCarriedPieceNeverSinksBelowItsFloor) {
    start();
    game::Draggable& p = farPiece();
    press(p.transform().position());
    float depth = p.transform().position().z;
    // A finger this close to the bottom edge would carry the piece below y 0.7. Height stops there
    // while x still follows the finger and the depth stays as lifted.
    Vec2 low(700.0f, 5.0f);
    hb.move(low);
    e->frame();
    EXPECT_FLOAT_EQ(p.transform().position().y, 0.7f);
    EXPECT_FLOAT_EQ(p.transform().position().z, depth);
    EXPECT_NEAR(screenOf(p.transform().position()).x, low.x, 0.5f);

    // Moving up again shows that the floor is a limit on each position and does not stick: the
    // piece is back under the finger on both axes.
    Vec2 high(300.0f, 1500.0f);
    hb.move(high);
    e->frame();
    EXPECT_GT(p.transform().position().y, 0.7f);
    EXPECT_LT((screenOf(p.transform().position()) - high).length(), 0.5f);
}

TEST_F(DragInput, TouchesOffThePiecesPickNothingUp) {
    start();
    // One point is clear of the board and the other is the free apex slot, so a touch on an empty
    // slot is covered too.
    const Vec3 places[] = {Vec3(3.5f, 8.0f, 0.5f), lastSlot().transform().position()};
    for (const Vec3& at : places) {
        press(at);
        for (auto& obj : gen().pencilList) {
            EXPECT_FALSE(obj->getComponent<game::Draggable>()->isMoving);
        }
        release(at);
    }
    EXPECT_TRUE(lastSlot().isEmpty);
    EXPECT_EQ(gm->MoveCounter, 0);
}

TEST_F(DragInput, NoPickUpAfterTheLevelEnded) {
    for (GameState s : {GameState::GameOver, GameState::Win}) {
        SCOPED_TRACE(game::gameStateName(s));
        // Each pass deals a new level, and the end state is set afterwards so that it is in force
        // when the finger goes down.
        start();
        gm->_gameState = s;
        game::Draggable& p = farPiece();
        Vec3 before = p.transform().position();
        drag(p, lastSlot().transform().position());
        EXPECT_FALSE(p.isMoving);
        // Compared exactly: the piece must not be moved at all, not merely put back near its
        // place.
        EXPECT_EQ(p.transform().position(), before);
        EXPECT_TRUE(lastSlot().isEmpty);
        EXPECT_EQ(gm->MoveCounter, 0);
    }
}

TEST_F(DragInput, ADragUnderWayStillEndsAfterTheLevelEnded) {
    start();
    gm->_gameState = GameState::Started;
    game::Draggable& p = farPiece();
    press(p.transform().position());
    // The level ends between press and release. Only picking up depends on the game state; a piece
    // already held must still land, or it would stay in the air.
    gm->_gameState = GameState::Win;
    moveTo(lastSlot().transform().position());
    release(lastSlot().transform().position());
    EXPECT_FALSE(p.isMoving);
    EXPECT_EQ(lastSlot().innerDraggable.get(), &p);
}

TEST_F(DragInput, ASecondFingerDropsThePieceAtOnce) {
    start();
    game::Draggable& p = farPiece();
    press(p.transform().position(), 0);
    moveTo(lastSlot().transform().position(), 0);
    ASSERT_TRUE(p.dragging);
    // The second finger goes down on empty space, yet the piece lands in the apex, because the
    // drop uses the place where the first finger had carried it.
    press(Vec3(3.5f, 8.0f, 0.5f), 1);
    EXPECT_FALSE(p.dragging);
    EXPECT_FALSE(p.isMoving);
    EXPECT_EQ(lastSlot().innerDraggable.get(), &p);
    EXPECT_EQ(gm->MoveCounter, 1);

    // Lifting both fingers afterwards does nothing more.
    release(Vec3(3.5f, 8.0f, 0.5f), 1);
    // The first finger lifts right over the filled apex. The drag ended earlier, so this must
    // neither land the piece twice nor raise the count to 2.
    release(lastSlot().transform().position(), 0);
    e->frame();
    EXPECT_EQ(gm->MoveCounter, 1);
    EXPECT_EQ(lastSlot().innerDraggable.get(), &p);
}

// Touches that pick nothing up, however long they last and however many fingers they use, leave
// every piece ready: the next single touch on one picks it up in its first frame, and a piece
// that ends a drag is picked up again by the touch after.
TEST_F(DragInput, PiecesLeftAloneThroughOtherTouchesPickUpOnTheNextTouch) {
    start();
    game::Draggable& p = farPiece();
    const Vec3 off(3.5f, 8.0f, 0.5f);
    press(off);
    e->runFrames(5);
    moveTo(p.transform().position());
    EXPECT_FALSE(p.dragging) << "a finger that slides onto a piece does not take it";
    release(p.transform().position());

    // Two fingers down at once, then the one off the pieces lifted: the finger left on the piece
    // did not begin alone, so nothing is taken.
    hb.press(screenOf(off), 0);
    // Both presses reach the backend before a frame runs, so the game sees two fingers begin in
    // the same frame.
    hb.press(screenOf(p.transform().position()), 1);
    e->frame();
    release(off, 0);
    e->runFrames(3);
    EXPECT_FALSE(p.dragging);
    release(p.transform().position(), 1);
    e->runFrames(3);

    const Vec3 home = p.transform().position();
    press(home);
    EXPECT_TRUE(p.dragging);
    moveTo(lastSlot().transform().position());
    release(lastSlot().transform().position());
    EXPECT_FALSE(p.dragging);
    EXPECT_EQ(lastSlot().innerDraggable.get(), &p);
    // Lets the landing movement finish, so the next press aims at the piece where it rests.
    settle();
    press(p.transform().position());
    EXPECT_TRUE(p.dragging) << "picked up again from where it landed";
    release(p.transform().position());
    // The drag into the apex counted as one move; lifting the piece and letting go in the same
    // slot adds none.
    EXPECT_EQ(gm->MoveCounter, 1);
}

}  // namespace
}  // namespace gametest
