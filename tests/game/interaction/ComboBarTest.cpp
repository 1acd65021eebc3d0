// Runs of moves into a piece's own colour: the combo count, the bar, and its drain.

#include <gtest/gtest.h>

#include <functional>

#include "game/GameFixture.h"

namespace gametest {
namespace {

using gametest::PrintTo;

// The first-run pyramid of depth 3 is dealt in reverse: slot 0 holds the apex colour, slots 1
// and 2 row 1's, slots 3 and 4 row 0's, and the holding slot a row-0 piece.
class ComboBar : public GameFixture {
  public:
    void SetUp() override {
        GameFixture::SetUp();
        start();
        ASSERT_TRUE(gen().isTutorial);
        ASSERT_FALSE(combo->gameObject().activeSelf());  // hidden by its first frame
    }
    // Apex colour from a row-0 slot into the apex.
    void comboOne() { drag(pieceIn(slot(0)), lastSlot().transform().position()); }
    // Row-0 colour from the (white) holding slot into slot 0.
    void comboTwo() { drag(pieceIn(*hold), slot(0).transform().position()); }
    std::string text() { return combo->comboText->text(); }
    // After a break, a row-0 piece from a row-1 slot into the free row-0 slot starts over.
    void expectFreshCombo() {
        game::PenSlot& to = slot(0).isEmpty ? slot(0) : slot(1);
        ASSERT_TRUE(to.isEmpty);
        drag(pieceIn(slot(3)), to.transform().position());
        EXPECT_TRUE(combo->gameObject().activeSelf());
        EXPECT_EQ(combo->ComboNum, 1);
        EXPECT_EQ(text(), "COMBO 1X");
    }
};

TEST_F(ComboBar, MovesIntoTheirOwnColourGrowTheCombo) {
    comboOne();
    EXPECT_TRUE(combo->gameObject().activeSelf());
    EXPECT_EQ(combo->ComboNum, 1);
    EXPECT_EQ(text(), "COMBO 1X");
    EXPECT_NEAR(combo->barRate, 0.2f, 0.01f);
    EXPECT_EQ(store().getInt("totalDiamond"), 1) << "the first combo move pays one diamond";
    comboTwo();
    EXPECT_EQ(combo->ComboNum, 2);
    EXPECT_EQ(text(), "COMBO 2X");
    EXPECT_NEAR(combo->barRate, 0.4f, 0.02f);
    EXPECT_EQ(gm->MoveCounter, 2);
    EXPECT_EQ(store().getInt("totalDiamond"), 3) << "the second pays two more";
    EXPECT_EQ(gm->collectedDiamond, 3);
}

struct BreakCase {
    const char* name;
    std::function<void(ComboBar&)> move;
};

class ComboBreak : public ComboBar, public testing::WithParamInterface<BreakCase> {};

const BreakCase kBreakCases[] = {
    {"into a slot of another colour",
     [](ComboBar& f) { f.drag(f.pieceIn(f.slot(1)), f.hold->transform().position()); }},
    {"within its own colour",
     [](ComboBar& f) {
         f.drag(f.pieceIn(f.slot(1)), f.hold->transform().position());  // frees a row-0 slot
         f.combo->barRate = 0.3f;
         f.combo->ComboNum = 2;
         f.drag(f.pieceIn(f.slot(0)), f.slot(1).transform().position());  // row 0 to row 0
     }},
};

TEST_P(ComboBreak, AnyOtherMoveEmptiesTheBar) {
    comboOne();
    comboTwo();
    ASSERT_EQ(combo->ComboNum, 2);
    GetParam().move(*this);
    EXPECT_EQ(combo->barRate, 0.0f);
    e->frame();
    EXPECT_FALSE(combo->gameObject().activeSelf());
    EXPECT_EQ(combo->ComboNum, 0);
    EXPECT_EQ(text(), "COMBO 1X");
    expectFreshCombo();
}

INSTANTIATE_TEST_SUITE_P(Cases, ComboBreak, testing::ValuesIn(kBreakCases),
                         [](const auto& info) { return testName(info.param.name); });

TEST_F(ComboBar, TheBarDrainsInAboutASecondAndAHalfPerMove) {
    comboOne();
    ASSERT_TRUE(combo->gameObject().activeSelf());
    e->runFrames(88);  // 1.5 s after the move
    EXPECT_TRUE(combo->gameObject().activeSelf());
    EXPECT_GT(combo->barRate, 0.0f);
    EXPECT_EQ(combo->ComboNum, 1);
    e->runFrames(12);  // 1.7 s
    EXPECT_FALSE(combo->gameObject().activeSelf());
    EXPECT_EQ(combo->barRate, 0.0f);
    EXPECT_EQ(combo->ComboNum, 0);
    EXPECT_EQ(text(), "COMBO 1X");

    comboTwo();  // the next run starts again at one
    EXPECT_TRUE(combo->gameObject().activeSelf());
    EXPECT_EQ(combo->ComboNum, 1);
    EXPECT_EQ(text(), "COMBO 1X");
}

TEST_F(ComboBar, TheBarIsClampedAndTheIndicatorFollowsIt) {
    combo->gameObject().setActive(true);
    const std::pair<float, float> rateToIndicator[] = {
        {1.6f, 250.0f}, {0.5f, 0.0f}, {0.1f, -200.0f}};
    for (auto [rate, y] : rateToIndicator) {
        SCOPED_TRACE(rate);
        combo->barRate = rate;
        e->frame();
        float shown = std::min(rate, 1.0f);
        EXPECT_FLOAT_EQ(combo->bar->fillAmount(), shown);
        EXPECT_NEAR(combo->indicator->transform().localPosition().y, y, 1e-3f);
        EXPECT_LE(combo->barRate, shown);
        EXPECT_GT(combo->barRate, shown - 0.003f);
    }
}

}  // namespace
}  // namespace gametest
