/*
 * Runs coroutines owned by a component and checks when they resume, which clock their waits follow
 * and when they end. A routine runs at once up to its first wait, and the engine's frames then
 * resume it as its waits fall due. The routines report through logs and counters the test passes
 * by reference, which must outlive them. The later tests also count destructor calls, to see when
 * a routine's own storage is released.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

using engine::Engine;
using engine::GameObject;
using engine::Routine;

namespace {

// Has no behaviour; a routine only needs a component as its owner.
struct Host : engine::ComponentOf<Host> {};

// The log's length tells how far the routine got: 1 while in the timed wait, 2 once past it, 3
// when finished. The log is held by reference across the waits, so it must stay alive as long as
// the routine can resume.
Routine countSteps(std::vector<std::string>& log, float seconds, bool unscaled) {
    log.push_back("start");
    if (unscaled) {
        co_await engine::waitUnscaled(seconds);
    } else {
        co_await engine::waitSeconds(seconds);
    }
    log.push_back("after wait");
    co_await engine::nextFrame();
    log.push_back("after frame");
}

TEST(Routines, RunToTheFirstWaitThenResumeAfterTheDelay) {
    Engine e;  // 1/60 s frames
    auto* h = GameObject::create("h")->addComponent<Host>();
    std::vector<std::string> log;
    h->startRoutine(countSteps(log, 0.1f, false));
    // The first entry is there before any frame, because startRoutine itself runs the body up to
    // its first wait.
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    e.runFrames(5);  // 0.083 s
    EXPECT_EQ(log.size(), 1u);
    e.runFrames(1);  // 0.1 s
    EXPECT_EQ(log.size(), 2u);
    e.runFrames(1);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(e.routineCount(), 0u);
}

TEST(Routines, ScaledWaitsFreezeAtTimeScaleZeroWhileUnscaledOnesRun) {
    Engine e;
    auto* h = GameObject::create("h")->addComponent<Host>();
    std::vector<std::string> scaled, unscaled;
    // At scale 0 the scaled clock stands still, so 30 frames bring the first routine no closer to
    // its 0.05 s.
    engine::Time::setScale(0);
    h->startRoutine(countSteps(scaled, 0.05f, false));
    h->startRoutine(countSteps(unscaled, 0.05f, true));
    e.runFrames(30);
    EXPECT_EQ(scaled.size(), 1u);
    EXPECT_EQ(unscaled.size(), 3u);
    engine::Time::setScale(1);
    // The wait of 0.05 s takes about three frames of 1/60 s and nextFrame one more, so five are
    // enough to finish.
    e.runFrames(5);
    EXPECT_EQ(scaled.size(), 3u);
}

TEST(Routines, EndWithTheirOwner) {
    struct Case {
        const char* name;
        std::function<void(Engine&, Host*)> endOwner;
    };
    std::vector<Case> cases = {
        {"owner disabled", [](Engine&, Host* h) { h->setEnabled(false); }},
        {"object deactivated", [](Engine&, Host* h) { h->gameObject().setActive(false); }},
        {"object destroyed", [](Engine& e, Host* h) { e.destroy(&h->gameObject()); }},
        {"component destroyed", [](Engine& e, Host* h) { e.destroy(h); }},
    };
    for (const auto& c : cases) {
        Engine e;
        auto* h = GameObject::create("h")->addComponent<Host>();
        std::vector<std::string> log;
        int calls = 0;
        h->startRoutine(countSteps(log, 0.05f, false));
        h->delayCall(0.05f, [&] { ++calls; });
        // One frame is about 0.017 s, so the routine and the delayed call are both still waiting
        // when their owner ends.
        e.frame();
        c.endOwner(e, h);
        // About 0.17 s, well past the 0.05 s at which both would have been due.
        e.runFrames(10);
        EXPECT_EQ(log.size(), 1u) << c.name;
        EXPECT_EQ(calls, 0) << c.name;
        EXPECT_EQ(e.routineCount(), 0u) << c.name;
    }
}

TEST(Routines, CanBeStoppedAndQueuedCallbacksArriveOnTheLoop) {
    Engine e;
    auto* h = GameObject::create("h")->addComponent<Host>();
    std::vector<std::string> log;
    auto id = h->startRoutine(countSteps(log, 0.05f, false));
    int posted = 0;
    e.post([&] { ++posted; });
    EXPECT_EQ(posted, 0) << "posted callbacks wait for the loop";
    e.frame();
    EXPECT_EQ(posted, 1);
    h->stopRoutine(id);
    e.runFrames(10);
    EXPECT_EQ(log.size(), 1u);
}

}  // namespace

namespace {

// The wait is taken by reference and shared, so it has to outlive the routines that use it.
engine::Routine awaitShared(const engine::SecondsWait& wait, int& done) {
    co_await wait;
    ++done;
}

TEST(Routines, OneWaitObjectServesManyRoutinesEachFromItsOwnStart) {
    Engine e;  // 1/60 s frames
    auto* h = GameObject::create("h")->addComponent<Host>();
    const engine::SecondsWait wait(0.1f);
    int first = 0, second = 0;
    h->startRoutine(awaitShared(wait, first));
    e.runFrames(3);  // 0.05 s
    // Starts at 0.05 s and is therefore due at 0.15 s, the ninth frame, though the wait object
    // already served the first routine.
    h->startRoutine(awaitShared(wait, second));
    e.runFrames(3);  // 0.1 s: the first is due, the second only half way
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    e.runFrames(3);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(wait.seconds(), 0.1f);
    EXPECT_FALSE(wait.unscaled());
}

TEST(Routines, ScaledAndUnscaledWaitObjectsFollowTheirOwnClock) {
    Engine e;
    auto* h = GameObject::create("h")->addComponent<Host>();
    const engine::SecondsWait scaled(0.05f), unscaled(0.05f, true);
    int scaledDone = 0, unscaledDone = 0;
    engine::Time::setScale(0);
    h->startRoutine(awaitShared(scaled, scaledDone));
    h->startRoutine(awaitShared(unscaled, unscaledDone));
    e.runFrames(10);
    EXPECT_EQ(scaledDone, 0);
    EXPECT_EQ(unscaledDone, 1);
    engine::Time::setScale(1);
    // Four frames are about 0.067 s of scaled time, which covers the whole 0.05 s, as none of it
    // passed at scale 0.
    e.runFrames(4);
    EXPECT_EQ(scaledDone, 1);
}

}  // namespace

namespace {

// Counts its own end, so a test sees when a routine's frame, locals and all, is let go.
struct Releases {
    int* released;
    ~Releases() { ++*released; }
};

// Never finishes by itself, so the local is destroyed, and the counter raised, only when the
// stopped routine's storage is released.
Routine holdForever(int& released) {
    Releases r{&released};
    for (;;) {
        co_await engine::nextFrame();
    }
}

Routine holdOneFrame(int& released) {
    Releases r{&released};
    co_await engine::nextFrame();
}

// A routine that ends or is stopped is let go at the end of the routine step that follows,
// in the frame's order: ending inside a step lets it go at that step's end, unless the routine
// was started inside the same step, which waits for the next one.
TEST(Routines, AnEndedRoutineIsLetGoAtTheEndOfTheNextRoutineStep) {
    Engine e;
    auto* h = GameObject::create("h")->addComponent<Host>();

    int stoppedBetween = 0;
    auto id = h->startRoutine(holdForever(stoppedBetween));
    e.frame();
    h->stopRoutine(id);
    EXPECT_EQ(stoppedBetween, 0) << "not while the caller may still be inside it";
    e.frame();
    EXPECT_EQ(stoppedBetween, 1);

    int finished = 0;
    h->startRoutine(holdOneFrame(finished));
    e.frame();
    EXPECT_EQ(finished, 1) << "let go in the step it finished in";

    int stoppedInside = 0, startedAndStopped = 0;
    // The victim was started before the coming step and is stopped inside it, so that step's end
    // releases it.
    auto victim = h->startRoutine(holdForever(stoppedInside));
    h->delayCall(0.0f, [&] {
        h->stopRoutine(victim);
        // This one is both started and stopped inside the running step, so it outlasts that step
        // and is released in the next frame.
        h->stopRoutine(h->startRoutine(holdForever(startedAndStopped)));
    });
    e.frame();
    EXPECT_EQ(stoppedInside, 1);
    EXPECT_EQ(startedAndStopped, 0);
    e.frame();
    EXPECT_EQ(startedAndStopped, 1);

    int ownerGone = 0;
    h->startRoutine(holdForever(ownerGone));
    e.frame();
    // Disabling the owner ends its routines, but their release waits for the next routine step,
    // just as after stopRoutine.
    h->setEnabled(false);
    EXPECT_EQ(ownerGone, 0);
    e.frame();
    EXPECT_EQ(ownerGone, 1);
    EXPECT_EQ(e.routineCount(), 0u);
}

}  // namespace
