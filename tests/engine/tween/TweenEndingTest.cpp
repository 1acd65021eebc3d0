/*
 * Checks the ways a tween can end and what still happens afterwards: a kill by handle, target or
 * all at once, a destroyed target, a scene unload, its own callback, or the end of its engine.
 * Each test starts tweens through Tweens, advances time with runFrames, and counts callbacks in
 * local variables captured by reference. Handles are kept past the end of their tweens to show
 * that they turn inactive and no longer affect anything. Where activeCount is read, it shows that
 * no ended tween stays behind in the system.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FakeUi.h"
#include "engine/core/Engine.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

using engine::Ease;
using engine::Engine;
using engine::GameObject;
using engine::Tween;
using engine::Tweens;
using engine::TweenSystem;
using engine::Vec3;
using tweentest::FakeGroup;
using tweentest::frames;

namespace {

TEST(TweenEnding, KillingStopsInPlaceOrCompletesToTheEndValue) {
    enum class How { Handle, Target, All };
    struct Case {
        How how;
        bool complete;
    };
    const Case cases[] = {{How::Handle, false}, {How::Handle, true}, {How::Target, false},
                          {How::Target, true},  {How::All, false},   {How::All, true}};
    for (const Case& c : cases) {
        Engine e;
        auto& t = GameObject::create("box")->transform();
        auto& other = GameObject::create("other")->transform();
        int completed = 0, otherCompleted = 0;
        // Linear over 10 units in 1 s, so the kill at 0.5 s finds x at 5: a silent kill leaves it
        // there and a completing one moves it to 10.
        Tween tw =
            Tweens::move(t, {10, 0, 0}, 1.0f).ease(Ease::Linear).onComplete([&] { ++completed; });
        Tweens::move(other, {0, 10, 0}, 1.0f).onComplete([&] { ++otherCompleted; });
        e.runFrames(frames(0.5f));
        const std::string label =
            std::to_string(static_cast<int>(c.how)) + (c.complete ? " completing" : " silent");
        switch (c.how) {
            case How::Handle:
                tw.kill(c.complete);
                break;
            case How::Target:
                EXPECT_EQ(Tweens::killTarget(&t, c.complete), 1) << label;
                break;
            case How::All:
                // Two, because the tween on the other object is ended as well.
                EXPECT_EQ(Tweens::killAll(c.complete), 2) << label;
                break;
        }
        EXPECT_FALSE(tw.isActive()) << label;
        EXPECT_FALSE(Tweens::isTweening(&t)) << label;
        const Vec3 expected = c.complete ? Vec3(10, 0, 0) : Vec3(5, 0, 0);
        EXPECT_TRUE(engine::approxEqual(t.position(), expected, 1e-3f)) << label;
        EXPECT_EQ(completed, c.complete ? 1 : 0) << label;
        // Runs beyond the original 1 s, so a tween that was still alive would move the box or call
        // onComplete again.
        e.runFrames(frames(1.0f));
        EXPECT_TRUE(engine::approxEqual(t.position(), expected, 1e-3f)) << label;
        EXPECT_EQ(completed, c.complete ? 1 : 0) << label << ": onComplete fires once at most";
        const bool otherRan = c.how != How::All;
        // The other tween completes once, either by running out or through killAll(true). Only
        // killAll(false) leaves the count at 0.
        EXPECT_EQ(otherCompleted, otherRan || c.complete ? 1 : 0) << label;
    }
}

TEST(TweenEnding, CompletingATweenStillInItsDelayReadsItsStartFirst) {
    Engine e;
    auto& t = GameObject::create("box")->transform();
    t.setPosition({1, 1, 1});
    // No frame has run and the delay is still pending, so kill(true) has to read the start
    // position itself before adding the offset: (1, 1, 1) + (2, 0, 0) = (3, 1, 1).
    Tween tw = Tweens::move(t, {2, 0, 0}, 1.0f).relative().delay(5.0f);
    tw.kill(true);
    EXPECT_EQ(t.position(), Vec3(3, 1, 1));
}

TEST(TweenEnding, ATweenEndsSilentlyWhenItsTargetIsDestroyed) {
    struct Case {
        const char* what;
        // Starts a tween on something belonging to obj and returns it.
        std::function<Tween(GameObject&, int& updates)> start;
    };
    const Case cases[] = {
        {"transform",
         [](GameObject& o, int& updates) {
             return Tweens::move(o.transform(), {5, 0, 0}, 1.0f).onUpdate([&] { ++updates; });
         }},
        {"component property",
         [](GameObject& o, int& updates) {
             // Here the target is a component and not the object or its transform, so it is the
             // component's end that must stop the tween.
             return Tweens::fade(*o.addComponent<FakeGroup>(), 0.0f, 1.0f).onUpdate([&] {
                 ++updates;
             });
         }},
        {"value bound to an owner",
         [](GameObject& o, int& updates) {
             // A plain value tween has no object of its own to watch; bindTo is what ties its life
             // to o.
             return Tweens::value(0.0f, 1.0f, 1.0f, [&](float) { ++updates; }).bindTo(o);
         }},
        {"delayed call bound to an owner",
         [](GameObject& o, int& updates) {
             return Tweens::delayedCall(0.5f, [&] { ++updates; }).bindTo(o);
         }},
    };
    for (const Case& c : cases) {
        Engine e;
        GameObject* obj = GameObject::create("victim");
        int updates = 0, completed = 0, steps = 0;
        Tween tw =
            c.start(*obj, updates).delay(0.1f).onComplete([&] { ++completed; }).onStepComplete([&] {
                ++steps;
            });
        // 0.3 s is past the added 0.1 s delay but before the end of even the shortest case, so the
        // object is destroyed while the tween is unfinished.
        e.runFrames(frames(0.3f));
        e.destroy(obj);
        e.frame();
        // Counted after the frame that follows the destruction, so updates from before it do not
        // matter and later ones would show.
        const int updatesBefore = updates;
        EXPECT_FALSE(tw.isActive()) << c.what;
        e.runFrames(frames(2.0f));
        EXPECT_EQ(updates, updatesBefore) << c.what;
        EXPECT_EQ(completed, 0) << c.what;
        EXPECT_EQ(steps, 0) << c.what;
        EXPECT_EQ(e.module<TweenSystem>().activeCount(), 0) << c.what;
    }
}

TEST(TweenEnding, AStaleHandleDoesNotReachTheTweenThatReusedItsSlot) {
    Engine e;
    auto& t = GameObject::create("box")->transform();
    Tween first = Tweens::moveLocalY(t, 1, 0.1f);
    e.runFrames(frames(0.2f));
    ASSERT_FALSE(first.isActive());
    Tween second = Tweens::moveLocalY(t, 2, 0.1f).ease(Ease::Linear);
    EXPECT_NE(first, second);
    // Each of these calls would spoil the second tween if it got through: kill(true) would end it
    // at once, and the endless loops or the 9 s delay would keep it from finishing at 2 within 0.2
    // s.
    first.kill(true);
    first.ease(Ease::InBack).loops(-1).delay(9);
    EXPECT_TRUE(second.isActive());
    e.runFrames(frames(0.2f));
    EXPECT_EQ(t.localPosition().y, 2.0f);
    EXPECT_FALSE(second.isActive());
    // A handle that never referred to a tween must accept kill() as well.
    Tween empty;
    empty.kill();
    EXPECT_FALSE(empty.isActive());
}

TEST(TweenEnding, AHandleFromAnEarlierEngineIsInert) {
    // Declared outside the block so that the handle outlives the engine that made its tween.
    Tween old;
    {
        Engine e;
        old = Tweens::delayedCall(1.0f, [] {});
    }
    Engine e;
    int calls = 0;
    // Like the old one, this is the first tween of its engine, so a handle that matched by
    // position alone would reach it.
    Tween fresh = Tweens::delayedCall(0.1f, [&] { ++calls; });
    old.kill();
    EXPECT_FALSE(old.isActive());
    EXPECT_TRUE(fresh.isActive());
    e.runFrames(frames(0.2f));
    EXPECT_EQ(calls, 1);
}

TEST(TweenEnding, CallbacksMayEndTheirOwnTweenAndStartOthers) {
    Engine e;
    auto& t = GameObject::create("box")->transform();
    std::vector<std::string> log;
    // Declared before the assignment because the callback captures it by reference and must find
    // the finished handle when it runs.
    Tween self;
    self = Tweens::moveLocalY(t, 10, 1.0f).onUpdate([&] {
        log.push_back("update");
        self.kill();  // ends inside its own callback
        Tweens::moveLocalY(t, -1, 0.5f).ease(Ease::Linear).onComplete([&] {
            log.push_back("chained done");
            // Runs while the chained tween is completing, so killAll(true) must not complete that
            // tween again; the log below holds "chained done" just once.
            Tweens::killAll(true);  // from inside a callback, with nothing left but itself
        });
    });
    // One frame gives one update, after which the killed tween must not log again.
    e.frame();
    EXPECT_EQ(log, (std::vector<std::string>{"update"}));
    const float yAfterFirst = t.localPosition().y;
    e.frame();
    EXPECT_LT(t.localPosition().y, yAfterFirst) << "the chained tween moves from the next step";
    e.runFrames(frames(0.5f));
    EXPECT_EQ(log, (std::vector<std::string>{"update", "chained done"}));
    EXPECT_EQ(t.localPosition().y, -1.0f);
    EXPECT_EQ(e.module<TweenSystem>().activeCount(), 0);
}

TEST(TweenEnding, ASceneUnloadEndsEveryTweenSilently) {
    Engine e;
    e.registerScene(1, "next", [](engine::Scene&) { GameObject::create("fresh"); });
    GameObject* kept = GameObject::create("kept");
    // The object survives the load, so tween a can end only because of the unload and not because
    // its target is gone. Tween b has no target at all and must end too.
    e.keepAcrossLoads(kept);
    int completed = 0;
    Tween a = Tweens::move(kept->transform(), {1, 0, 0}, 1.0f).onComplete([&] { ++completed; });
    Tween b = Tweens::delayedCall(0.5f, [&] { ++completed; });
    e.loadScene(1);
    e.frame();
    EXPECT_FALSE(a.isActive());
    EXPECT_FALSE(b.isActive());
    // Longer than the time either tween had left, so a survivor would have raised the count.
    e.runFrames(frames(1.0f));
    EXPECT_EQ(completed, 0);
}

}  // namespace
