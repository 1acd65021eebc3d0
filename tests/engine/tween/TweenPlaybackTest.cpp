/*
 * Plays tweens on a running Engine and checks the target, or the value handed to a callback, at
 * chosen moments. Engines are built before the objects and tweens they drive, then advanced with
 * runFrames, where frames() turns seconds into a frame count. Linear easing is used wherever a
 * midpoint has to be worked out by hand. The default ease outlives an Engine, so the test that
 * changes it also puts it back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FakeUi.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

using engine::Ease;
using engine::Engine;
using engine::GameObject;
using engine::LoopType;
using engine::Time;
using engine::Tween;
using engine::Tweens;
using engine::Vec3;
using tweentest::frames;

namespace {

TEST(TweenPlayback, MovesOverItsDurationAndLandsExactlyOnTheEndValue) {
    Engine e;
    auto& t = GameObject::create("box")->transform();
    t.setPosition({1, 0, 0});
    int completed = 0;
    Tween tw = Tweens::move(t, {3, 2, 0}, 0.5f).ease(Ease::Linear).onComplete([&] { ++completed; });
    EXPECT_TRUE(tw.isActive());
    EXPECT_TRUE(tw.isPlaying());
    // Half of the 0.5 s has passed, so x is 1 + (3 - 1) * 0.5 = 2 and y is 0 + 2 * 0.5 = 1.
    e.runFrames(frames(0.25f));
    EXPECT_NEAR(t.position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(t.position().y, 1.0f, 1e-4f);
    EXPECT_EQ(completed, 0);
    e.runFrames(frames(0.25f));
    // Compared exactly, unlike the midpoint: the last frame must leave the end value itself, with
    // no rounding error.
    EXPECT_EQ(t.position(), Vec3(3, 2, 0));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tw.isActive());
    // More frames after the end must not report completion a second time.
    e.runFrames(5);
    EXPECT_EQ(completed, 1);
}

TEST(TweenPlayback, DelayWaitsAndTheStartValueIsReadWhenTheTweenStarts) {
    struct Case {
        bool relative;
        Vec3 to;
        Vec3 expectedEnd;
    };
    const Case cases[] = {
        {false, {10, 0, 0}, {10, 0, 0}},
        {true, {10, 0, 0}, {15, 5, 0}},  // offset from where the box is after the delay
    };
    for (const Case& c : cases) {
        Engine e;
        auto& t = GameObject::create("box")->transform();
        Tweens::move(t, c.to, 0.5f).ease(Ease::Linear).delay(0.25f).relative(c.relative);
        // One frame short of the delay, so the tween has not yet read its start value when the box
        // is moved below.
        e.runFrames(frames(0.25f) - 1);
        EXPECT_EQ(t.position(), Vec3(0, 0, 0)) << "nothing moves during the delay";
        t.setPosition({5, 5, 0});  // someone else moves it before the tween starts
        // The first frame uses up the delay and the rest play half of the 0.5 s.
        e.runFrames(1 + frames(0.25f));
        // From (5, 5, 0) the absolute case is halfway at (7.5, 2.5, 0) and the relative one at
        // (10, 5, 0). A start value read at creation would give (5, 0, 0) for both.
        Vec3 mid = (Vec3(5, 5, 0) + c.expectedEnd) * 0.5f;
        EXPECT_TRUE(engine::approxEqual(t.position(), mid, 1e-3f))
            << "relative " << c.relative << ": " << t.position().x << ", " << t.position().y;
        e.runFrames(frames(0.25f));
        EXPECT_EQ(t.position(), c.expectedEnd) << "relative " << c.relative;
    }
}

TEST(TweenPlayback, TweensWithoutAnEaseUseTheProcessWideDefault) {
    struct Case {
        bool setDefault;
        Ease ease;
        float expectedAtHalf;
    };
    const Case cases[] = {
        {false, Ease::OutQuad, 0.75f},  // OutQuad out of the box
        {true, Ease::InQuad, 0.25f},
        {true, Ease::Linear, 0.5f},
    };
    for (const Case& c : cases) {
        // The first case sets nothing and must stay first, as it checks the default before this
        // test has touched it.
        if (c.setDefault) {
            Tweens::setDefaultEase(c.ease);
        }
        Engine e;
        // Starts outside 0 to 1, so a callback that never ran cannot pass for a result.
        float seen = -1;
        Tweens::value(0.0f, 1.0f, 1.0f, [&](float v) { seen = v; });
        e.runFrames(frames(0.5f));
        EXPECT_NEAR(seen, c.expectedAtHalf, 1e-3f) << static_cast<int>(c.ease);
        // Failed EXPECT checks do not leave the test, so the default is restored for later tests
        // even then.
        Tweens::setDefaultEase(Ease::OutQuad);
    }
}

TEST(TweenPlayback, LoopsRestartOrYoyoAndReportEveryStep) {
    struct Case {
        LoopType type;
        bool expectedDone;
        // Counts plays in total, not repeats: 3 loops of 0.5 s are done at 1.5 s. With -1 the
        // tween never completes.
        int loops;
        float seconds;  // of play, with 0.5 s per step
        int expectedSteps;
        float expectedValue;  // from 0 to 10, linear
    };
    const Case cases[] = {
        {LoopType::Restart, false, 3, 0.75f, 1, 5},  // second play, halfway
        {LoopType::Restart, true, 3, 1.5f, 3, 10},
        {LoopType::Yoyo, false, 2, 0.75f, 1, 5},  // halfway back
        {LoopType::Yoyo, false, 2, 0.9f, 1, 2.0f},
        {LoopType::Yoyo, true, 2, 1.0f, 2, 0},  // an even count ends at the start
        {LoopType::Yoyo, true, 3, 1.5f, 3, 10},
        {LoopType::Yoyo, false, -1, 1.25f, 2, 5},  // endless: third play, forwards again
        {LoopType::Restart, false, -1, 2.25f, 4, 5},
    };
    for (const Case& c : cases) {
        Engine e;
        float value = -1;
        int steps = 0, done = 0;
        Tween tw = Tweens::value(0.0f, 10.0f, 0.5f, [&](float v) { value = v; })
                       .ease(Ease::Linear)
                       .loops(c.loops, c.type)
                       .onStepComplete([&] { ++steps; })
                       .onComplete([&] { ++done; });
        // Yoyo at 0.9 s has finished one step and is 0.4 s into the way back, 80% of it, so the
        // value is 10 - 8 = 2. Endless Restart at 2.25 s has finished four steps and is halfway
        // through the fifth, at 5.
        e.runFrames(frames(c.seconds));
        const auto label = ::testing::Message() << (c.type == LoopType::Yoyo ? "yoyo " : "restart ")
                                                << c.loops << " after " << c.seconds << " s";
        EXPECT_EQ(steps, c.expectedSteps) << label;
        EXPECT_EQ(done, c.expectedDone ? 1 : 0) << label;
        EXPECT_EQ(tw.isActive(), !c.expectedDone) << label;
        EXPECT_NEAR(value, c.expectedValue, 1e-3f) << label;
    }
}

TEST(TweenPlayback, UnscaledTweensRunWhileTheTimeScaleIsZeroAndScaledOnesWait) {
    Engine e;
    Time::setScale(0);
    auto& scaled = GameObject::create("scaled")->transform();
    auto& unscaled = GameObject::create("unscaled")->transform();
    Tweens::moveLocal(scaled, {4, 0, 0}, 0.5f);
    Tweens::moveLocal(unscaled, {4, 0, 0}, 0.5f).setUnscaled();
    int calls = 0, unscaledCalls = 0;
    Tweens::delayedCall(0.25f, [&] { ++calls; });
    Tweens::delayedCall(0.25f, [&] { ++unscaledCalls; }).setUnscaled(true);
    e.runFrames(frames(0.5f));
    EXPECT_EQ(unscaled.localPosition(), Vec3(4, 0, 0));
    EXPECT_EQ(unscaledCalls, 1);
    EXPECT_EQ(scaled.localPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(calls, 0);
    // The scaled tween and call made no progress at scale 0, so they still need their full time
    // from here.
    Time::setScale(1);
    e.runFrames(frames(0.5f));
    EXPECT_EQ(scaled.localPosition(), Vec3(4, 0, 0));
    EXPECT_EQ(calls, 1);
}

TEST(TweenPlayback, DelayedCallFiresOnceAfterItsTime) {
    Engine e;
    int calls = 0;
    Tweens::delayedCall(0.5f, [&] { ++calls; });
    // Stopping one frame early and then running a single one pins the call to the exact frame.
    e.runFrames(frames(0.5f) - 1);
    EXPECT_EQ(calls, 0);
    e.runFrames(1);
    EXPECT_EQ(calls, 1);
    e.runFrames(60);
    EXPECT_EQ(calls, 1);
}

TEST(TweenPlayback, PausedTweensHoldTheirPlace) {
    Engine e;
    auto& t = GameObject::create("box")->transform();
    Tween tw = Tweens::moveLocalY(t, 10, 1.0f).ease(Ease::Linear);
    e.runFrames(frames(0.5f));
    tw.pause();
    EXPECT_TRUE(tw.isActive());
    EXPECT_FALSE(tw.isPlaying());
    // The pause is longer than the 0.5 s left to play, so a tween that kept counting time would
    // already be at 10.
    e.runFrames(frames(1.0f));
    EXPECT_NEAR(t.localPosition().y, 5.0f, 1e-3f);
    tw.play();
    e.runFrames(frames(0.5f));
    EXPECT_EQ(t.localPosition().y, 10.0f);
}

}  // namespace
