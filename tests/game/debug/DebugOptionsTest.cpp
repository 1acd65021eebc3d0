// The testers' page of the developer panel: level navigation and settings, driven through the
// panel as the overlay drives it.

#include "engine/core/Application.h"
#include "game/GameFixture.h"
#include "game/debug/DebugOptions.h"
#include "platform/DebugPanel.h"

namespace {

using game::DebugOptions;

class DebugOptionsTest : public gametest::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        start();
        DebugOptions::Current().install(panel());
    }
    platform::DebugPanel& panel() { return e->module<platform::DebugPanel>(); }
    // Presses a button by page and member name, as the overlay does. A refused press fails the
    // test with the panel's own reason.
    bool press(const char* page, const char* member) {
        std::string why;
        bool ok = panel().press(page, member, &why);
        EXPECT_TRUE(ok) << why;
        return ok;
    }
    // Runs the frame a reload takes effect in, and the first frames of the new scene.
    int reloadsAfter() {
        int before = builds;
        e->runFrames(2);
        return builds - before;
    }
};

TEST_F(DebugOptionsTest, StepsThroughLevelNumbersAndReloads) {
    press(DebugOptions::kLevelPage, "PrevLevel");
    EXPECT_FALSE(panel().takeCloseRequest()) << "nothing before level 1: the panel stays open";
    EXPECT_EQ(reloadsAfter(), 0);

    // Level numbers are stored from zero: going back from 3 stores 2, and the label adds one, so
    // it reads "Level 3".
    store().setInt("currentLevel", 3);
    press(DebugOptions::kLevelPage, "PrevLevel");
    EXPECT_TRUE(panel().takeCloseRequest());
    EXPECT_EQ(reloadsAfter(), 1);
    EXPECT_EQ(store().getInt("currentLevel"), 2);
    EXPECT_EQ(store().getInt("currentLevelText"), 2);
    EXPECT_EQ(ui->currentLevelText->text(), "Level 3");

    press(DebugOptions::kLevelPage, "NextLevel");
    EXPECT_EQ(reloadsAfter(), 1);
    EXPECT_EQ(store().getInt("currentLevel"), 3);

    // The highest index is one less than the count, so a further step has nowhere to go and must
    // not reload.
    store().setInt("currentLevel", levelCount - 1);
    press(DebugOptions::kLevelPage, "NextLevel");
    EXPECT_EQ(reloadsAfter(), 0) << "already at the last level object";
}

TEST_F(DebugOptionsTest, TargetLevelIsAtLeastOneAndGoShowsIt) {
    // This read has to come before the store check below, because the read itself writes the
    // default of 1.
    EXPECT_EQ(DebugOptions::Current().TargetLevel(), 1);
    EXPECT_EQ(store().getInt("TargetLevel"), 1) << "reading an unset target stores 1";
    // Zero and negative targets are both raised to 1 when stored.
    for (int bad : {0, -3}) {
        DebugOptions::Current().setTargetLevel(bad);
        EXPECT_EQ(store().getInt("TargetLevel"), 1);
    }
    std::string why;
    // Going through the panel, not the setter, also checks that the number field is wired to the
    // option. Unlike the stored level index, the target is the number the player sees, so 5 shows
    // "Level 5".
    ASSERT_TRUE(panel().setInt(DebugOptions::kLevelPage, "TargetLevel", 5, &why)) << why;
    press(DebugOptions::kLevelPage, "GoTargetLevel");
    EXPECT_EQ(reloadsAfter(), 1);
    EXPECT_EQ(ui->currentLevelText->text(), "Level 5");
}

TEST_F(DebugOptionsTest, ClearingStartsAfreshAndQualityStaysInRange) {
    // All three values differ from what a fresh start gives, so each check after the clear can
    // tell a reset from a value that was left alone.
    store().setInt("currentLevelText", 7);
    store().setInt("totalDiamond", 40);
    store().setInt("soundStatus", 0);
    press(DebugOptions::kSettingsPage, "ClearAllPreferences");
    EXPECT_EQ(reloadsAfter(), 1);
    EXPECT_FALSE(store().has("totalDiamond"));
    EXPECT_EQ(ui->currentLevelText->text(), "Level 1");
    EXPECT_EQ(gm->totalDiamond, 0);
    EXPECT_EQ(ui->soundState(), 1);

    // Both ends are clamped: -2 becomes 0, and 9 entered in the panel becomes kMaxQuality.
    DebugOptions::Current().setQualityLevel(-2);
    EXPECT_EQ(engine::Application::qualityLevel(), 0);
    std::string why;
    ASSERT_TRUE(panel().setInt(DebugOptions::kSettingsPage, "QualityLevel", 9, &why)) << why;
    EXPECT_EQ(DebugOptions::Current().QualityLevel(), engine::Application::kMaxQuality);
}

}  // namespace
