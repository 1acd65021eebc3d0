// The solved check: every board slot holding a piece of its colour, and the end of the tutorial.

#include <gtest/gtest.h>

#include <cmath>

#include "game/GameFixture.h"

namespace gametest {
namespace {

class SolvedCheck : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        useFirstRunPair();
        start();
        gm->_gameState = game::GameState::Started;
    }
    static bool matches(game::PenSlot& s) {
        return s.innerDraggable && sameColor(s.color, s.innerDraggable->penColor);
    }
};

TEST_F(SolvedCheck, AFreeBoardSlotIsNeverSolved) {
    firstRunMoveOne();
    // Slot 1 and the apex match; slot 0 is free and the piece for it is held.
    ASSERT_FALSE(slot(0).innerDraggable);
    ASSERT_TRUE(matches(slot(1)) && matches(lastSlot()));
    EXPECT_FALSE(gen().CheckSlots());
    EXPECT_TRUE(gen().isTutorial);
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_EQ(store().getInt("isTutorial", 1), 1);
}

TEST_F(SolvedCheck, ASolvedBoardEndsTheTutorialForGood) {
    firstRunMoveOne();
    firstRunMoveTwo();
    EXPECT_EQ(gm->_gameState, game::GameState::Win);
    EXPECT_FALSE(gen().isTutorial);
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_EQ(store().getInt("isTutorial", 1), 0);
    // Asking again is harmless.
    EXPECT_TRUE(gen().CheckSlots());
    EXPECT_EQ(store().getInt("isTutorial", 1), 0);

    start();  // the next level
    EXPECT_FALSE(gen().isTutorial);
    EXPECT_FALSE(hand->activeSelf());
}

TEST_F(SolvedCheck, ColoursMatchWithinTheSquaredDistanceLimit) {
    firstRunMoveOne();
    firstRunMoveTwo();
    ASSERT_TRUE(gen().CheckSlots());
    // A single channel 1e-5 apart squares to exactly the limit (1e-10 as the float just under
    // it), which is not below it; the next float down is.
    const float d = 1e-5f;
    ASSERT_EQ(d * d, 9.9999994e-11f);
    const float below = std::nextafter(d, 0.0f);
    game::Draggable& apexPiece = pieceIn(lastSlot());
    const Color exact = apexPiece.penColor;
    ASSERT_EQ(exact.r, 0.0f);  // green: the difference is the channel value itself
    for (float* channel : {&apexPiece.penColor.r, &apexPiece.penColor.b}) {
        apexPiece.penColor = exact;
        *channel = below;
        EXPECT_TRUE(gen().CheckSlots()) << below;
        *channel = d;
        EXPECT_FALSE(gen().CheckSlots()) << d;
    }
}

}  // namespace
}  // namespace gametest
