/*
 * Checks that AppEvents reports its initialisation from the engine loop and not from inside
 * initialize(), and that each activation reaches the Analytics sink as one event.
 */
#include <memory>

#include "PlatformTest.h"
#include "engine/core/Engine.h"
#include "platform/RecordingAnalytics.h"

namespace platform {
namespace {

using AppEventsTest = PlatformTest;

TEST_F(AppEventsTest, InitialisesOnTheLoopAndJournalsActivations) {
    engine::Engine e;
    auto rec = std::make_shared<RecordingAnalytics>();
    Analytics::setSink(rec);
    Analytics::initialize();

    int initialised = 0;
    int hideCalls = 0;
    AppEvents::initialize([&] { ++initialised; }, [&](bool) { ++hideCalls; });
    EXPECT_FALSE(AppEvents::isInitialized());
    EXPECT_EQ(initialised, 0);
    e.frame();
    EXPECT_TRUE(AppEvents::isInitialized());
    EXPECT_EQ(initialised, 1);

    AppEvents::activateApp();
    AppEvents::activateApp();
    // The extra frames give a repeated callback the chance to show up.
    e.runFrames(10);
    EXPECT_EQ(rec->ofType("app_activate").size(), 2u);
    EXPECT_EQ(initialised, 1);
    EXPECT_EQ(hideCalls, 0) << "the desktop stand-in never hides the game";
}

}  // namespace
}  // namespace platform
