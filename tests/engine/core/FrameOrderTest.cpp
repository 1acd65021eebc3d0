/*
 * Pins down when the engine calls each component hook. Recorders write their hook calls to a
 * journal, and the tests compare it with the exact order expected after creating, activating,
 * destroying or loading something. Requests such as a destruction or a scene load are carried out
 * by the next frame() call, so most tests run a frame to settle things and clear the journal
 * before the step they examine. The journal is declared ahead of the engine because it must
 * outlive it.
 */
#include <gtest/gtest.h>

#include "engine/core/Recorder.h"
#include "engine/core/Time.h"

using engine::Engine;
using engine::GameObject;
using enginetest::addRecorder;
using enginetest::Journal;
using enginetest::makeRecorder;
using enginetest::Recorder;

namespace {

TEST(FrameOrder, FirstFrameHooksAllRunBeforeAnyPerFrameHook) {
    Journal j;  // outlives the engine, whose shutdown still reports hooks
    Engine e;
    makeRecorder(j, "a");
    makeRecorder(j, "b");
    e.frame();
    // Creation and enabling happen inside makeRecorder(), one object at a time. The frame then
    // finishes each pass over both objects before it starts the next.
    EXPECT_EQ(j, (Journal{"a:create", "a:enable", "b:create", "b:enable", "a:first", "b:first",
                          "a:frame", "b:frame", "a:late", "b:late"}));
    j.clear();
    e.frame();
    EXPECT_EQ(j, (Journal{"a:frame", "b:frame", "a:late", "b:late"}));
}

TEST(FrameOrder, InactiveObjectsAreCreatedWhenFirstActivated) {
    Journal j;  // outlives the engine, whose shutdown still reports hooks
    Engine e;
    GameObject* parent = GameObject::create("parent");
    // Switched off before the child is added, so the child is never active and its creation hook
    // has no chance to run.
    parent->setActive(false);
    GameObject* child = GameObject::create("child", &parent->transform());
    addRecorder(child, j, "c", false);
    e.frame();
    EXPECT_TRUE(j.empty()) << "an object under an inactive parent gets no hooks";
    parent->setActive(true);
    EXPECT_EQ(j, (Journal{"c:create", "c:enable"})) << "creation runs inside the activating call";
    parent->setActive(false);
    parent->setActive(true);
    e.frame();
    // Toggling repeats disable and enable but not create. The first-frame hook waits for frame()
    // and runs once.
    EXPECT_EQ(j, (Journal{"c:create", "c:enable", "c:disable", "c:enable", "c:first"}));
}

TEST(FrameOrder, DeferredCreationRunsHooksInCreationOrderAfterConfiguration) {
    Journal j;  // outlives the engine, whose shutdown still reports hooks
    Engine e;
    {
        Engine::DeferCreation batch;
        addRecorder(GameObject::create("x"), j, "x", false);
        addRecorder(GameObject::create("y"), j, "y", false);
        EXPECT_TRUE(j.empty());
    }
    // At the end of the batch all creation hooks run before any enable hook, unlike outside a
    // batch, where each object is created and enabled in turn.
    EXPECT_EQ(j, (Journal{"x:create", "y:create", "x:enable", "y:enable"}));
}

TEST(FrameOrder, DestructionTakesEffectAtTheEndOfTheFrame) {
    Journal j;  // outlives the engine, whose shutdown still reports hooks
    Engine e;
    Recorder* r = makeRecorder(j, "r");
    engine::Ref<Recorder> handle(r);
    engine::Ref<GameObject> obj(&r->gameObject());
    e.frame();
    j.clear();
    engine::destroy(&r->gameObject());
    EXPECT_TRUE(handle) << "still there until the frame ends";
    e.frame();
    // The doomed component still gets its per-frame and late hooks in its last frame; disable and
    // destroy follow them.
    EXPECT_EQ(j, (Journal{"r:frame", "r:late", "r:disable", "r:destroy"}));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(obj);
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_EQ(e.objectCount(), 0u);
}

TEST(FrameOrder, DestroyingAParentTakesItsChildren) {
    Journal j;  // outlives the engine, whose shutdown still reports hooks
    Engine e;
    Recorder* p = makeRecorder(j, "p", false);
    Recorder* c = makeRecorder(j, "c", false, &p->transform());
    engine::Ref<Recorder> child(c);
    e.frame();
    j.clear();
    e.destroy(&p->gameObject());
    e.frame();
    EXPECT_FALSE(child);
    // The whole hierarchy is disabled, parent first, before any part of it is destroyed.
    EXPECT_EQ(j, (Journal{"p:disable", "c:disable", "p:destroy", "c:destroy"}));
    EXPECT_TRUE(e.activeScene().rootObjects().empty());
}

TEST(FrameOrder, ComponentsAddedDuringAFrameStartOnTheNext) {
    Journal j;  // outlives the engine, whose shutdown still reports hooks
    Engine e;
    struct Spawner : engine::ComponentOf<Spawner> {
        Journal* j = nullptr;
        bool done = false;
        void onFrame() override {
            if (!done) {
                // Makes the spawner act once; otherwise the second frame would add another set of
                // "late" entries.
                done = true;
                makeRecorder(*j, "late", true);
            }
        }
    };
    auto* s = GameObject::create("s")->addComponent<Spawner>();
    s->j = &j;
    e.frame();
    // Even the late pass of this frame skips the new component, because its first-frame hook has
    // not run yet.
    EXPECT_EQ(j, (Journal{"late:create", "late:enable"}));
    e.frame();
    EXPECT_EQ(j, (Journal{"late:create", "late:enable", "late:first", "late:frame", "late:late"}));
}

TEST(FrameOrder, PersistentObjectsSurviveASceneLoad) {
    Journal j;  // outlives the engine, whose shutdown still reports hooks
    Engine e;
    int built = 0;
    e.registerScene(1, "one", [&](engine::Scene&) {
        ++built;
        addRecorder(GameObject::create("scene"), j, "scene", false);
    });
    e.loadScene(1);
    e.frame();
    Recorder* keeper = makeRecorder(j, "keep", false);
    e.keepAcrossLoads(&keeper->gameObject());
    engine::Ref<Recorder> keep(keeper);
    // Takes the keeper past its first-frame hook, so that "keep:first" cannot turn up after the
    // journal is cleared.
    e.frame();
    j.clear();
    // Loading the scene that is already active still rebuilds it, which brings the builder's count
    // to 2.
    e.loadScene(1);
    EXPECT_TRUE(j.empty()) << "a load waits for the next frame";
    e.frame();
    EXPECT_EQ(built, 2);
    EXPECT_TRUE(keep);
    // The old scene is torn down completely before the new one is built, and the keeper gets no
    // hook at all.
    EXPECT_EQ(j, (Journal{"scene:disable", "scene:destroy", "scene:create", "scene:enable",
                          "scene:first"}));
    EXPECT_EQ(e.activeSceneIndex(), 1);
    // The kept object is not among the active scene's roots, so the rebuilt object is the only
    // one.
    ASSERT_EQ(e.activeScene().rootObjects().size(), 1u);
    EXPECT_EQ(e.activeScene().rootObjects()[0]->name(), "scene");
}

TEST(FrameOrder, FixedStepsFollowScaledTime) {
    Engine e;  // 1/60 s frames
    struct Counter : engine::ComponentOf<Counter> {
        int fixed = 0;
        float stepSeen = 0;
        void onFixedStep() override {
            ++fixed;
            stepSeen = engine::Time::delta();
        }
    };
    auto* c = GameObject::create("c")->addComponent<Counter>();
    e.runFrames(60);  // one second
    // One second of frames at 0.02 s a step gives 1 / 0.02 = 50 steps. The margin of one allows
    // for rounding in the accumulated time.
    EXPECT_NEAR(c->fixed, 50, 1);
    // Inside a fixed step, delta() is the step length and not the 1/60 s of the frame.
    EXPECT_FLOAT_EQ(c->stepSeen, 0.02f);
    // With scaled time stopped no fixed step falls due, while the unscaled delta keeps its 1/60 s.
    engine::Time::setScale(0);
    int before = c->fixed;
    e.runFrames(30);
    EXPECT_EQ(c->fixed, before);
    EXPECT_EQ(engine::Time::delta(), 0.f);
    EXPECT_NEAR(engine::Time::unscaledDelta(), 1.f / 60.f, 1e-6);
}

}  // namespace

namespace {

TEST(FrameOrder, AComponentDestroyedInsideADeferredBatchIsSkipped) {
    Journal j;
    Engine e;
    e.registerScene(1, "one", [&j](engine::Scene&) {
        addRecorder(GameObject::create("kept"), j, "kept", false);
    });
    {
        Engine::DeferCreation batch;
        addRecorder(GameObject::create("doomed"), j, "doomed", false);
        e.loadScene(1);
        e.frame();  // the load destroys the waiting object and queues the new scene's
        // The load's own batch is nested in this one, so the new scene's hooks wait as well until
        // the outer batch closes.
        EXPECT_TRUE(j.empty());
    }
    // The doomed object was never created, so it gets no disable or destroy entry either.
    EXPECT_EQ(j, (Journal{"kept:create", "kept:enable"}));
}

}  // namespace
