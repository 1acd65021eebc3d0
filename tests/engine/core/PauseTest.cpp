// The app pause: a paused engine's frames gather the backend's events and nothing else.

#include <gtest/gtest.h>

#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace {

using engine::Application;
using engine::Engine;

// Counts every hook a frame may run, and hears the pause changes.
class Ticker : public engine::ComponentOf<Ticker> {
  public:
    int first = 0, frames = 0, fixed = 0, late = 0;
    std::vector<bool> pauses;

  protected:
    void onFirstFrame() override { ++first; }
    void onFrame() override { ++frames; }
    void onFixedStep() override { ++fixed; }
    void onLateFrame() override { ++late; }
    void onAppPause(bool paused) override { pauses.push_back(paused); }
};

// Compared exactly, with no tolerance, because a paused frame must leave each of the three values
// untouched rather than nearly so.
struct Clocks {
    double elapsed, unscaled;
    int64_t frameCount;
    bool operator==(const Clocks&) const = default;
};

Clocks clocks(Engine& e) {
    return {e.timeState().elapsed, e.timeState().unscaledElapsed, e.timeState().frameCount};
}

// Each test starts with a ticker that has not yet had a frame, a call due after 0.05 s and a tween
// of 0.5 s, so whatever moves during a pause shows up in a counter or value.
class PauseTest : public testing::Test {
  protected:
    void SetUp() override {
        ticker = engine::GameObject::create("Ticker")->addComponent<Ticker>();
        ticker->delayCall(
            0.05f, [this] { ++delayed; }, true);
        // Runs on unscaled time, so it would also reveal a pause that stopped only the scaled
        // clock.
        engine::Tweens::value(0.0f, 1.0f, 0.5f, [this](float v) { tweened = v; })
            .setUnscaled()
            .bindTo(*ticker);
    }

    backend::HeadlessBackend hb;
    // Declared after the backend it points to, so it is built later and destroyed earlier.
    Engine e{&hb};
    Ticker* ticker = nullptr;
    int delayed = 0;
    float tweened = 0;
};

TEST_F(PauseTest, PausedFramesMoveNoClockAndRunNoHookRoutineOrTween) {
    // The pause comes before any frame, so even the first-frame hook has to stay pending until the
    // resume.
    Application::notifyPause(true);
    EXPECT_TRUE(e.paused());
    EXPECT_TRUE(Application::paused());
    Clocks before = clocks(e);
    // Two seconds of frames, far longer than the 0.05 s call and the 0.5 s tween, so both would
    // have moved if paused time reached them.
    e.runFrames(120);
    EXPECT_EQ(clocks(e), before);
    EXPECT_EQ(ticker->first + ticker->frames + ticker->fixed + ticker->late, 0);
    EXPECT_EQ(delayed, 0);
    EXPECT_EQ(tweened, 0.0f);

    Application::notifyPause(false);
    e.runFrames(60);
    EXPECT_EQ(ticker->first, 1);
    EXPECT_EQ(ticker->frames, 60);
    EXPECT_EQ(ticker->late, 60);
    // Paused time is not made up for: the count is 1 / 0.02 = 50, with no steps added for the 120
    // paused frames.
    EXPECT_EQ(ticker->fixed, 50) << "a second of scaled time, in 0.02 s steps";
    EXPECT_EQ(delayed, 1);
    EXPECT_FLOAT_EQ(tweened, 1.0f);
    EXPECT_EQ(e.timeState().frameCount, 60);
    EXPECT_EQ(ticker->pauses, (std::vector<bool>{true, false}));
}

// A window delivers the pause among a frame's events: that frame goes no further, and the
// paused frames after it still read the events, so the resume can arrive.
TEST_F(PauseTest, APauseAmongAFramesEventsStopsThatFrameAndTheResumeStillArrives) {
    e.runFrames(3);
    Clocks before = clocks(e);
    int frames = ticker->frames;
    // The queued function runs while the frame gathers its events, so the pause takes hold inside
    // that frame, before the clocks advance or a hook runs.
    hb.queue([](engine::Input&) { Application::notifyPause(true); });
    e.frame();
    EXPECT_TRUE(e.paused());
    EXPECT_EQ(clocks(e), before);
    EXPECT_EQ(ticker->frames, frames);

    e.runFrames(5);
    hb.queue([](engine::Input&) { Application::notifyPause(false); });
    e.frame();
    EXPECT_FALSE(e.paused()) << "a paused frame gathers events";
    EXPECT_EQ(clocks(e), before) << "the frame that brought the resume still ran nothing";
    // The first full frame after the resume. The count rises by one in total, so the frame that
    // brought the pause, the five paused ones and the one that brought the resume are not counted.
    e.frame();
    EXPECT_EQ(ticker->frames, frames + 1);
    EXPECT_EQ(e.timeState().frameCount, before.frameCount + 1);
    EXPECT_EQ(ticker->pauses, (std::vector<bool>{true, false}));
}

TEST_F(PauseTest, ARepeatedChangeIsHeardOnceAndANewEngineStartsRunning) {
    Application::notifyPause(true);
    Application::notifyPause(true);
    EXPECT_EQ(ticker->pauses, (std::vector<bool>{true}));
    {
        // While this second engine lives, Application answers for it and it is not paused. Once
        // the block ends, the first engine is asked again and is still paused.
        Engine other;
        EXPECT_FALSE(Application::paused()) << "the pause belongs to the engine it reached";
    }
    EXPECT_TRUE(Application::paused());
    Application::notifyPause(false);
    Application::notifyPause(false);
    EXPECT_EQ(ticker->pauses, (std::vector<bool>{true, false}));
}

}  // namespace
