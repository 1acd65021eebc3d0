#include "game/boot/SplashScene.h"

#include <cmath>

#include "BootFixture.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace {

constexpr int kSplash = 0, kMenu = 1, kLevel = 2;

class SplashSceneTest : public boottest::BootFixture {
  protected:
    void SetUp() override {
        BootFixture::SetUp();
        e.registerScene(kSplash, "Splash", [](engine::Scene&) {
            engine::GameObject::create("Splash")->addComponent<game::SplashScene>();
        });
        e.registerScene(kLevel, "Level", [](engine::Scene&) {});
    }
    // Unscaled seconds from the splash's first frame to the frame its next scene is on show
    // (-1: not within 3 s).
    double secondsOnTheSplash() {
        e.loadScene(kSplash);
        e.frame();
        double start = e.timeState().unscaledElapsed;
        while (e.activeSceneIndex() == kSplash) {
            if (e.timeState().unscaledElapsed - start > 3) {
                return -1;
            }
            e.frame();
        }
        return e.timeState().unscaledElapsed - start;
    }
};

class SplashTimeScale : public SplashSceneTest, public testing::WithParamInterface<float> {};

// The move happens on the frame after the call fires, so it comes within two frames of 1 s.
TEST_P(SplashTimeScale, TheMenuComesOneSecondAfterTheFirstFrameWhateverTheTimeScale) {
    e.registerScene(kMenu, "Menu", [](engine::Scene&) {});
    engine::Time::setScale(GetParam());
    double seconds = secondsOnTheSplash();
    EXPECT_GE(seconds, 1.0);
    EXPECT_LE(seconds, 1.0 + 2.0 / 60.0 + 1e-6);
    EXPECT_EQ(e.activeSceneIndex(), kMenu);
}

INSTANTIATE_TEST_SUITE_P(Scales, SplashTimeScale, testing::Values(1.0f, 0.0f, 0.25f, 4.0f));

TEST_F(SplashSceneTest, ABuildWithoutTheMenuGoesOnToTheNormalLevel) {
    double seconds = secondsOnTheSplash();
    EXPECT_GE(seconds, 1.0);
    EXPECT_EQ(e.activeSceneIndex(), kLevel);
    EXPECT_TRUE(log.contains("This build has no scene 1; the splash goes on to scene 2"));
}

// Time away from the app does not count towards the splash's second.
TEST_F(SplashSceneTest, WhilePausedTheSplashWaits) {
    e.registerScene(kMenu, "Menu", [](engine::Scene&) {});
    e.loadScene(kSplash);
    e.runFrames(30);
    engine::Application::notifyPause(true);
    e.runFrames(600);
    EXPECT_EQ(e.activeSceneIndex(), kSplash);
    engine::Application::notifyPause(false);
    e.runFrames(29);
    EXPECT_EQ(e.activeSceneIndex(), kSplash);
    e.runFrames(3);
    EXPECT_EQ(e.activeSceneIndex(), kMenu);
}

}  // namespace
