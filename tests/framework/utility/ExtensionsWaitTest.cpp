// Component copies, textures made at run time, camera and volume tweens, shared waits and the
// delayed routines built on them.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Time.h"
#include "engine/math/Mat4.h"
#include "engine/render/Camera.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tweens.h"
#include "framework/pool/PoolObject.h"
#include "framework/stack/StackManager.h"
#include "framework/tools/IconGenerator.h"
#include "framework/utility/Extensions.h"
#include "framework/utility/TutorialHand.h"

using engine::Engine;
using engine::GameObject;
using framework::Extensions;

namespace {

// An empty component that carries the routines. It has no field list, which the copy test for
// unlisted classes relies on.
struct Host : engine::ComponentOf<Host> {};

// A pile the way a game of this kit writes one: its own list on top of the stack's.
class Pile : public engine::ComponentOf<Pile, framework::StackManager<int>> {
  public:
    float spacing = 1;
    // The stack's own fields have to be added here as well; without addAll a copy would take over
    // spacing but lose the counts.
    static engine::FieldList<Pile> fields() {
        return engine::FieldList<Pile>()
            .addAll(framework::StackManager<int>::fields())
            .add("spacing", &Pile::spacing);
    }

  protected:
    void OnStack_Awake() override {}
    void OnStackChanged() override { ++changes; }
    // Runs the stack's setup on creation, for a copied pile as well as for one added directly.
    void onCreate() override { Stack_Awake(); }

  public:
    // Left out of fields(), so a copy starts counting from 0.
    int changes = 0;
};

// ---------------------------------------------------------------- waits

TEST(GetWait, OneSharedWaitPerExactDuration) {
    // Addresses are compared, as sharing is the point. The reference is kept while later calls add
    // durations, so entries must not move when the dictionary grows.
    const engine::SecondsWait& half = Extensions::GetWait(0.5f);
    EXPECT_EQ(&Extensions::GetWait(0.5f), &half);
    EXPECT_NE(&Extensions::GetWait(0.25f), &half);
    EXPECT_EQ(half.seconds(), 0.5f);
    EXPECT_FALSE(half.unscaled()) << "the kit's waits run in game time";
    // The nearest float above 0.5 is another duration.
    EXPECT_NE(&Extensions::GetWait(std::nextafter(0.5f, 1.0f)), &half);
    // 0 and -0 are the same duration.
    EXPECT_EQ(&Extensions::GetWait(-0.0f), &Extensions::GetWait(0.0f));
}

// NaN is unequal to itself, so a plain comparison of keys would not find it again and would add an
// entry on each call. The counts are relative to what is already stored, and they hold only if
// neither fresh nor NaN has been asked for earlier in the process.
TEST(GetWait, TheDictionaryGrowsByOnePerNewDurationAndNaNIsOneKey) {
    const size_t before = Extensions::WaitDictionary().size();
    const float fresh = 1234.5678f;
    Extensions::GetWait(fresh);
    Extensions::GetWait(fresh);
    EXPECT_EQ(Extensions::WaitDictionary().size(), before + 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const engine::SecondsWait& a = Extensions::GetWait(nan);
    EXPECT_EQ(&Extensions::GetWait(nan), &a);
    EXPECT_TRUE(std::isnan(a.seconds()));
    EXPECT_NE(&Extensions::GetWait(fresh), &a);
    // Two new entries altogether, one for fresh and one for NaN; the repeated calls added none.
    EXPECT_EQ(Extensions::WaitDictionary().size(), before + 2);
    EXPECT_EQ(&Extensions::WaitDictionary().at(fresh), &Extensions::GetWait(fresh));
}

// ---------------------------------------------------------------- delayed routines

TEST(SetActiveAfterSeconds, WaitsThenRunsTheActionThenSetsTheState) {
    // startActive is the opposite of state in these cases, so a change is always visible.
    struct Case {
        const char* name;
        bool startActive;
        bool state;
        bool withAction;
    };
    const Case cases[] = {
        {"deactivates by default", true, false, false},
        {"activates", false, true, false},
        {"action first", true, false, true},
        {"action first, then activates", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;  // 1/60 s frames
        auto* host = GameObject::create("host")->addComponent<Host>();
        GameObject* target = GameObject::create("target");
        target->setActive(c.startActive);
        std::vector<bool> activeWhenActionRan;
        std::function<void()> action;
        if (c.withAction) {
            // Records the target's state at the moment of the call. Finding startActive there
            // later proves that the action ran before the state was set.
            action = [&] { activeWhenActionRan.push_back(target->activeSelf()); };
        }
        // Making the routine does not start its wait. The ten frames that follow last 0.167 s,
        // longer than the delay, and still change nothing.
        engine::Routine r = Extensions::SetActiveAfterSeconds(*target, 0.1f, c.state, action);
        e.runFrames(10);
        EXPECT_EQ(target->activeSelf(), c.startActive) << "not started: nothing happens";
        // Moved, so the host's routine now owns the wait and r is not used again.
        host->startRoutine(std::move(r));
        e.runFrames(5);  // 0.083 s
        EXPECT_EQ(target->activeSelf(), c.startActive);
        EXPECT_TRUE(activeWhenActionRan.empty());
        // The sixth frame brings the time to 6/60 s, exactly the delay, and the wait has to end in
        // that frame rather than one later.
        e.runFrames(1);  // 0.1 s
        EXPECT_EQ(target->activeSelf(), c.state);
        if (c.withAction) {
            EXPECT_EQ(activeWhenActionRan, std::vector<bool>{c.startActive});
        }
    }
}

// The routine runs on another object, so it outlives its target. The action is still called once;
// only the change of state is skipped, which means the routine has to notice the destruction
// instead of following a stale pointer.
TEST(SetActiveAfterSeconds, AnObjectDestroyedMeanwhileIsLeftAloneWithAWarning) {
    Engine e;
    engine::LogCapture log;
    auto* host = GameObject::create("host")->addComponent<Host>();
    GameObject* target = GameObject::create("target");
    int ran = 0;
    host->startRoutine(Extensions::SetActiveAfterSeconds(*target, 0.05f, true, [&] { ++ran; }));
    engine::destroy(target);
    e.runFrames(10);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(log.contains("the object was destroyed before its wait ended"));
    EXPECT_EQ(e.routineCount(), 0u);
}

// The wait belongs to the component it was started on: disabling it, deactivating its object or
// destroying it ends the routine for good. With a time scale of 0 the component is untouched, but
// game time stands still and the wait does not run out.
TEST(DelayedActions, RunAfterTheirWaitInGameTimeAndEndWithTheirComponent) {
    struct Case {
        const char* name;
        bool throughDoAfterSeconds;
        std::function<void(Host*)> interfere;  // done after one frame
        float timeScale;
        int expectedRuns;
    };
    const Case cases[] = {
        {"routine runs", false, [](Host*) {}, 1, 1},
        {"started on a component", true, [](Host*) {}, 1, 1},
        {"component disabled", true, [](Host* h) { h->setEnabled(false); }, 1, 0},
        {"object deactivated", true, [](Host* h) { h->gameObject().setActive(false); }, 1, 0},
        {"object destroyed", true, [](Host* h) { engine::destroy(&h->gameObject()); }, 1, 0},
        {"frozen game time", true, [](Host*) {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        auto* host = GameObject::create("host")->addComponent<Host>();
        int runs = 0;
        engine::Time::setScale(c.timeScale);
        if (c.throughDoAfterSeconds) {
            Extensions::DoAfterSeconds(*host, 0.1f, [&] { ++runs; });
        } else {
            host->startRoutine(Extensions::RoutineDoAfterSeconds(0.1f, [&] { ++runs; }));
        }
        // One frame first, so that the routine is already waiting when the case interferes. With
        // the next four that makes 0.083 s, still short of 0.1. After an object is destroyed, host
        // must not be used again.
        e.runFrames(1);
        c.interfere(host);
        e.runFrames(4);  // 0.083 s
        EXPECT_EQ(runs, 0);
        e.runFrames(20);
        EXPECT_EQ(runs, c.expectedRuns);
        // The scale is static and would otherwise carry over into the next case or test.
        engine::Time::setScale(1);
    }
}

// An empty action must not be called, as calling an empty std::function throws. 0.05 s takes three
// frames, so the routine is still there after two and gone after four.
TEST(DelayedActions, WithoutAnActionTheRoutineJustWaits) {
    Engine e;
    auto* host = GameObject::create("host")->addComponent<Host>();
    Extensions::DoAfterSeconds(*host, 0.05f);
    EXPECT_EQ(e.routineCount(), 1u);
    e.runFrames(2);
    EXPECT_EQ(e.routineCount(), 1u);
    e.runFrames(2);
    EXPECT_EQ(e.routineCount(), 0u);
}

// ---------------------------------------------------------------- component copies

TEST(CopyComponent, TheKitsComponentsCopyTheirListedFields) {
    Engine e;
    GameObject* src = GameObject::create("src");
    GameObject* dest = GameObject::create("dest");
    GameObject* other = GameObject::create("other");

    auto* icons = src->addComponent<framework::IconGenerator>();
    icons->pathFolder = "Art/Icons";
    icons->useMultipleObjects = true;
    // The list holds references, so the copy has to point at the same object, not at a duplicate
    // of it.
    icons->sceneObjects = {engine::Ref<GameObject>(other)};
    auto* iconCopy =
        dynamic_cast<framework::IconGenerator*>(Extensions::CopyComponent(icons, dest));
    ASSERT_NE(iconCopy, nullptr);
    EXPECT_EQ(iconCopy->pathFolder, "Art/Icons");
    EXPECT_TRUE(iconCopy->useMultipleObjects);
    ASSERT_EQ(iconCopy->sceneObjects.size(), 1u);
    EXPECT_EQ(iconCopy->sceneObjects[0].get(), other);

    auto* pooled = src->addComponent<framework::PoolObject>();
    framework::PoolObject* returned = nullptr;
    // A stored function counts as a field. The copied callback is called below with the copy
    // itself, and returned shows that it is the same function with its captured variable.
    pooled->returnToPool = [&](framework::PoolObject* p) { returned = p; };
    auto* pooledCopy =
        dynamic_cast<framework::PoolObject*>(Extensions::CopyComponent(pooled, dest));
    ASSERT_NE(pooledCopy, nullptr);
    ASSERT_TRUE(pooledCopy->returnToPool);
    pooledCopy->returnToPool(pooledCopy);
    EXPECT_EQ(returned, pooledCopy);

    auto* hand = src->addComponent<framework::TutorialHand>();
    EXPECT_NE(dynamic_cast<framework::TutorialHand*>(Extensions::CopyComponent(hand, dest)),
              nullptr);
    // One new component per copy, all on the same destination.
    EXPECT_EQ(dest->components().size(), 3u);
}

TEST(CopyComponent, AStackCopiesItsCountsButNotItsListeners) {
    Engine e;
    auto* pile = GameObject::create("src")->addComponent<Pile>();
    pile->maxStack = 5;
    // The 3 is the element, not an amount, which is why currentStack is 1 afterwards.
    pile->AddMeToStack(3);
    pile->spacing = 0.25f;
    GameObject* dest = GameObject::create("dest");
    auto* copy = dynamic_cast<Pile*>(Extensions::CopyComponent(pile, dest));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->maxStack, 5);
    EXPECT_EQ(copy->currentStack, 1);
    EXPECT_EQ(copy->spacing, 0.25f);
    EXPECT_TRUE(copy->stack().empty()) << "the list itself is not a public field";
    // Setting the list reports a change only to the copy. Had the listeners been copied along, the
    // source's counter would move as well.
    copy->setStack({1, 2});
    EXPECT_EQ(copy->changes, 1);
    EXPECT_EQ(pile->changes, 0) << "the copy's event must not reach the source";
}

// A class can be copied only if it lists its own fields; Host does not, and copying it without
// them would quietly yield an empty component.
TEST(CopyComponent, BadArgumentsAndUnlistedClassesAreClearErrors) {
    Engine e;
    GameObject* dest = GameObject::create("dest");
    auto* host = GameObject::create("src")->addComponent<Host>();
    EXPECT_THROW(Extensions::CopyComponent(nullptr, dest), std::invalid_argument);
    EXPECT_THROW(Extensions::CopyComponent(host, nullptr), std::invalid_argument);
    // Caught by hand because the message is checked too: it has to name the class.
    try {
        Extensions::CopyComponent(host, dest);
        ADD_FAILURE() << "copied a class without a field list";
    } catch (const std::invalid_argument& ex) {
        EXPECT_NE(std::string(ex.what()).find("Host"), std::string::npos) << ex.what();
    }
    // The refusal must come before anything is added, so the destination is left as it was.
    EXPECT_TRUE(dest->components().empty());
}

// ---------------------------------------------------------------- textures

TEST(CreateColorFilledTexture, EveryPixelTheColourReadyToDraw) {
    const engine::Color colour(0.2f, 0.4f, 0.6f, 0.8f);
    engine::TexturePtr t = Extensions::CreateColorFilledTexture(5, 3, colour);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 5);
    EXPECT_EQ(t->height(), 3);
    EXPECT_EQ(t->format(), engine::TextureFormat::ARGB32);
    EXPECT_EQ(t->mipCount(), 1);
    EXPECT_EQ(t->filter(), engine::TextureFilter::Point);
    EXPECT_TRUE(t->applied());
    // 5 by 3 pixels; checked first so that the loop cannot pass on an empty list.
    ASSERT_EQ(t->pixels().size(), 15u);
    for (engine::Color32 p : t->pixels()) {
        // Pixels have 8 bits per channel, so the expected colour goes through the same conversion.
        EXPECT_EQ(p, engine::Color32(colour));
    }
    // Unlike the shared waits, textures are separate, so changing one leaves the others alone.
    EXPECT_NE(Extensions::CreateColorFilledTexture(5, 3, colour), t) << "a new texture per call";
    EXPECT_THROW(Extensions::CreateColorFilledTexture(0, 3, colour), std::invalid_argument);
    EXPECT_THROW(Extensions::CreateColorFilledTexture(3, -2, colour), std::invalid_argument);
}

// ---------------------------------------------------------------- tweens

TEST(DoMatrix, BlendsFromTheProjectionAtTheCallInUnscaledTime) {
    // With the time scale at 0, only a tween running in unscaled time can move at all, so progress
    // here proves which clock is used.
    Engine e;
    auto* cam = GameObject::create("cam")->addComponent<engine::Camera>();
    const engine::Mat4 start = engine::Mat4::perspective(60, 0.5f, 0.3f, 100);
    const engine::Mat4 end = engine::Mat4::orthographic(-3, 3, -6, 6, 0.3f, 100);
    cam->setProjectionMatrix(start);
    // The start matrix is read now, not at the first update; otherwise the identity set below
    // would become the start.
    engine::Tween t = Extensions::DoMatrix(*cam, end, 0.5f);
    EXPECT_TRUE(t.isActive());
    // A change after the call does not move the start.
    cam->setProjectionMatrix(engine::Mat4::identity());
    engine::Time::setScale(0);
    e.runFrames(15);  // half of the duration, unscaled
    // 15 frames are 0.25 s of 0.5, half of the way. The expected value goes through the default
    // ease, so the test still holds if that default changes.
    const float eased = engine::Easing::evaluate(engine::Tweens::defaultEase(), 0.5f);
    const engine::Mat4 expected = engine::Mat4::lerp(start, end, eased);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(cam->projectionMatrix().m[i], expected.m[i], 1e-4f) << i;
    }
    e.runFrames(15);
    // Compared exactly, unlike the halfway point: the last step has to set the end matrix itself
    // rather than a blend close to it.
    EXPECT_EQ(cam->projectionMatrix(), end);
    EXPECT_FALSE(t.isActive());
    engine::Time::setScale(1);
}

TEST(DoVolume, RunsInUnscaledTimeToTheEnd) {
    Engine e;
    auto* src = GameObject::create("speaker")->addComponent<engine::AudioSource>();
    src->volume = 1;
    engine::Tween t = Extensions::DoVolume(*src, 0.0f, 0.5f);
    engine::Time::setScale(0);
    e.runFrames(15);
    const float eased = engine::Easing::evaluate(engine::Tweens::defaultEase(), 0.5f);
    // From 1 down to 0 the volume is one minus the eased progress.
    EXPECT_NEAR(src->volume, 1 - eased, 1e-4f);
    e.runFrames(15);
    // Exactly zero, so that no faint remainder of sound is left.
    EXPECT_EQ(src->volume, 0.0f);
    EXPECT_FALSE(t.isActive());
    // Static state again, set back for the tests that follow.
    engine::Time::setScale(1);
}

}  // namespace
