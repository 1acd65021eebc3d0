/*
 * Drives the two boot components on a headless engine, one frame at a time, and reads their effect
 * from the recorded analytics events. Adding the app-events starter asks for the client, the
 * client comes up in a later frame, and the activation is reported then. Pause and resume notices
 * stand in for leaving the app and coming back; a resume either reports another activation or,
 * after a failed start, asks for the client again. The remaining tests cover time scale while the
 * game is hidden, a single starter across scene loads, and the analytics starter.
 */
#include "game/boot/AppEventsInit.h"

#include "BootFixture.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/boot/AnalyticsInit.h"

namespace {

using engine::Application;
using engine::GameObject;
using platform::AppEvents;

class AppEventsInitTest : public boottest::BootFixture {
  protected:
    void SetUp() override {
        BootFixture::SetUp();
        // Activations are counted from events that reach the analytics sink, so the analytics
        // client is up before a test adds the starter.
        platform::Analytics::initialize();
    }
    // Static, so the scene builder registered for scene 8 can call it without capturing the test
    // object.
    static game::AppEventsInit* start() {
        return GameObject::create("Services")->addComponent<game::AppEventsInit>();
    }
};

TEST_F(AppEventsInitTest, TheFirstStartInitialisesTheClientAndReportsOneActivationOnTheLoop) {
    start();
    EXPECT_FALSE(AppEvents::isInitialized());
    EXPECT_EQ(activations(), 0u);
    // Start-up is asynchronous: the two checks above hold because no frame has run since the
    // component was added, and this single frame completes it.
    e.frame();
    EXPECT_TRUE(AppEvents::isInitialized());
    EXPECT_EQ(activations(), 1u);
    EXPECT_EQ(log.count("App activation reported"), 1u);
    e.runFrames(30);
    EXPECT_EQ(activations(), 1u);
}

TEST_F(AppEventsInitTest, AClientAlreadyInitialisedHearsTheActivationAtOnce) {
    AppEvents::initialize({});
    e.frame();
    // No frame runs between this and the check, so the activation must be reported inside the
    // creation itself.
    start();
    EXPECT_EQ(activations(), 1u);
}

TEST_F(AppEventsInitTest, EveryReturnToTheForegroundReportsOneMoreActivationAndLeavingNone) {
    start();
    e.frame();
    Application::notifyPause(true);
    EXPECT_EQ(activations(), 1u) << "leaving reports nothing";
    Application::notifyPause(false);
    EXPECT_EQ(activations(), 2u);
    Application::notifyPause(true);
    Application::notifyPause(false);
    e.frame();
    EXPECT_EQ(activations(), 3u);
}

TEST_F(AppEventsInitTest, AFailedStartIsOnlyLoggedAndTheNextReturnTriesAgain) {
    AppEvents::setInitializationFails(true);
    start();
    e.frame();
    EXPECT_FALSE(AppEvents::isInitialized());
    EXPECT_EQ(activations(), 0u);
    EXPECT_TRUE(log.contains("Failed to initialise the social SDK"));

    AppEvents::setInitializationFails(false);
    // The resume starts the retry but only the following frame completes it. The total is then 1,
    // as neither the failed start nor the resume itself counted.
    Application::notifyPause(true);
    Application::notifyPause(false);
    EXPECT_EQ(activations(), 0u) << "the client starts on the loop";
    e.frame();
    EXPECT_TRUE(AppEvents::isInitialized());
    EXPECT_EQ(activations(), 1u);
}

// The client hides the game while it shows its own views: time stops, and showing the game
// again gives back a time scale of 1 whatever the level had set.
TEST_F(AppEventsInitTest, HidingTheGameStopsTimeAndShowingItSetsTheScaleToOne) {
    start();
    e.frame();
    // A scale other than 1 is needed here: it shows that showing the game sets 1 and does not
    // bring back the earlier 0.5.
    engine::Time::setScale(0.5f);
    AppEvents::setGameShown(false);
    e.frame();
    EXPECT_EQ(engine::Time::scale(), 0.0f);
    double elapsed = e.timeState().elapsed;
    e.runFrames(10);
    EXPECT_EQ(e.timeState().elapsed, elapsed);
    AppEvents::setGameShown(true);
    e.frame();
    EXPECT_EQ(engine::Time::scale(), 1.0f);
}

// Shown again (the splash loaded a second time), the starter keeps the first copy, which lives
// on across scene loads; the second one leaves, so a return reports one activation, not two.
TEST_F(AppEventsInitTest, OneStarterServesTheRunAcrossSceneLoads) {
    e.registerScene(7, "Elsewhere", [](engine::Scene&) {});
    e.registerScene(8, "Splash", [](engine::Scene&) { start(); });
    e.loadScene(8);
    e.frame();
    engine::Ref<game::AppEventsInit> first = game::AppEventsInit::instance;
    ASSERT_TRUE(first);
    e.loadScene(7);
    e.frame();
    EXPECT_TRUE(first) << "kept across the load";
    e.loadScene(8);
    e.runFrames(2);
    EXPECT_EQ(game::AppEventsInit::instance.get(), first.get());
    // The singleton pointer alone would not reveal a leftover duplicate, so the components in the
    // engine are counted as well.
    std::vector<game::AppEventsInit*> all;
    e.findAll(all, true);
    EXPECT_EQ(all.size(), 1u);
    EXPECT_EQ(activations(), 1u) << "a second splash is not a new start";
    Application::notifyPause(true);
    Application::notifyPause(false);
    EXPECT_EQ(activations(), 2u);
}

using AnalyticsInitTest = boottest::BootFixture;

TEST_F(AnalyticsInitTest, StartsTheClientOnCreation) {
    ASSERT_FALSE(platform::Analytics::isInitialized());
    GameObject::create("Services")->addComponent<game::AnalyticsInit>();
    EXPECT_TRUE(platform::Analytics::isInitialized());
    EXPECT_EQ(journal->ofType("init").size(), 1u);
}

}  // namespace
