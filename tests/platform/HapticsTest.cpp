/*
 * Plays patterns through Haptics and checks what reaches the backend. One test puts a recorder in
 * place of the backend, the other keeps the desktop one and listens to its log lines and rumble
 * hook. The on/off switch sits in front of both.
 */
#include <memory>
#include <utility>
#include <vector>

#include "PlatformTest.h"
#include "engine/core/LogCapture.h"
#include "platform/RecordingHaptics.h"

namespace platform {
namespace {

using HapticsTest = PlatformTest;

TEST_F(HapticsTest, NothingPlaysOrIsRecordedWhileSwitchedOff) {
    auto rec = std::make_shared<RecordingHaptics>();
    Haptics::setBackend(rec);
    ASSERT_TRUE(Haptics::enabled());

    Haptics::play(HapticPattern::Selection);
    // Patterns played while off are dropped and not saved up: switching on again brings neither of
    // them back.
    Haptics::setEnabled(false);
    Haptics::play(HapticPattern::Success);
    Haptics::play(HapticPattern::Failure);
    Haptics::setEnabled(true);
    Haptics::play(HapticPattern::LightImpact);

    EXPECT_EQ(rec->played(),
              (std::vector<HapticPattern>{HapticPattern::Selection, HapticPattern::LightImpact}));
}

TEST_F(HapticsTest, DesktopBackendLogsEachPatternAndRumblesThroughTheHook) {
    std::vector<std::pair<float, int>> rumbles;
    // The hook refers to a local vector of this test. The fixture clears the hook in TearDown,
    // before another test can play anything.
    DesktopHaptics::setRumbleHook([&](float s, int ms) { rumbles.emplace_back(s, ms); });
    engine::LogCapture log;

    for (HapticPattern p : {HapticPattern::Selection, HapticPattern::Success,
                            HapticPattern::Failure, HapticPattern::LightImpact}) {
        Haptics::play(p);
    }
    Haptics::setEnabled(false);
    Haptics::play(HapticPattern::Failure);

    // Five patterns are played, but the last comes after switching off.
    ASSERT_EQ(rumbles.size(), 4u);
    for (auto [strength, ms] : rumbles) {
        EXPECT_GT(strength, 0.f);
        EXPECT_LE(strength, 1.f);
        EXPECT_GT(ms, 0);
    }
    EXPECT_LT(rumbles[0].first, rumbles[2].first) << "a selection tick is lighter than a failure";
    EXPECT_EQ(log.count("Haptic Selection"), 1u);
    EXPECT_EQ(log.count("Haptic Success"), 1u);
    EXPECT_EQ(log.count("Haptic Failure"), 1u);
    EXPECT_EQ(log.count("Haptic LightImpact"), 1u);
}

}  // namespace
}  // namespace platform
