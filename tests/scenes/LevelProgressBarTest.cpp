// The level progress bar of both level scenes: it shows while the level is played, fills toward
// the ratio it is given by a frame's share of the distance, and stops once the level is over.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Key.h"
#include "engine/ui/Image.h"
#include "game/screen/UIManager.h"
#include "scenes/LevelHarness.h"

namespace {

using game::GameState;
using game::UIManager;
using scenes::SceneCatalog;
using scenes_test::LevelRun;
using scenes_test::Pick;

class LevelProgressBar : public ::testing::TestWithParam<int> {};

TEST_P(LevelProgressBar, FillsTowardTheRatioWhilePlayedAndStopsWhenWon) {
    Pick pick;
    pick.scene = GetParam();
    pick.generated = true;
    LevelRun run(pick);
    UIManager& ui = *UIManager::Instance;
    ASSERT_TRUE(ui.levelProgressBar) << "the screen has no level progress bar";
    engine::Image& bar = *ui.levelProgressBar;
    EXPECT_TRUE(bar.gameObject().activeInHierarchy());
    EXPECT_TRUE(bar.transform().isChildOf(ui.levelProgressArea->transform()))
        << "it belongs with the level's information, hidden with it";
    EXPECT_EQ(bar.fillAmount(), 0.0f);

    ui.PlayArea();
    float expected = 0;
    for (int i = 0; i < 30; ++i) {
        run.engine().frame();
        ui.UpdateProgressBar(0.8f);
        expected += (0.8f - expected) * engine::Time::delta();
    }
    EXPECT_NEAR(bar.fillAmount(), expected, 1e-5f);
    EXPECT_GT(bar.fillAmount(), 0.3f);

    // The development key wins the running level; the bar goes with the level's information.
    run.input().key(engine::Key::D);
    run.engine().frame();
    ASSERT_EQ(game::GameManager::Instance->_gameState, GameState::Win);
    EXPECT_FALSE(bar.gameObject().activeInHierarchy());
    const float held = bar.fillAmount();
    run.engine().frame();
    ui.UpdateProgressBar(0.0f);
    EXPECT_EQ(bar.fillAmount(), held);
}

INSTANTIATE_TEST_SUITE_P(BothScenes, LevelProgressBar,
                         ::testing::Values(SceneCatalog::kNormalLevel,
                                           SceneCatalog::kChallengeLevel),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == SceneCatalog::kNormalLevel ? "normal"
                                                                             : "challenge";
                         });

}  // namespace
