// The frame passes visit only components whose class has the pass's hook, found by the engine
// however the class declares it, and keep creation order while hooks switch others on and off.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Recorder.h"

using engine::Engine;
using engine::GameObject;
using enginetest::Journal;
using enginetest::makeRecorder;
using enginetest::Recorder;

namespace {

// A hook declared private, as some game classes do.
class PrivateHook : public engine::ComponentOf<PrivateHook> {
  public:
    Journal* journal = nullptr;

  private:
    void onFrame() override { journal->push_back("private:frame"); }
};

// Overrides only the late hook; the frame hook comes from Recorder.
class LateOnly : public engine::ComponentOf<LateOnly, Recorder> {
  protected:
    void onLateFrame() override { note("late-only"); }
};

// Calls its base's hook from its own.
class Chained : public engine::ComponentOf<Chained, Recorder> {
  protected:
    void onFrame() override {
        Recorder::onFrame();
        note("chained");
    }
};

// Runs an action from its per-frame or first-frame hook.
class Actor : public engine::ComponentOf<Actor> {
  public:
    Journal* journal = nullptr;
    const char* label = "";
    std::function<void()> onFrameDo, onFirstDo;

  protected:
    void onFirstFrame() override {
        journal->push_back(std::string(label) + ":first");
        if (onFirstDo) {
            onFirstDo();
        }
    }
    void onFrame() override {
        journal->push_back(std::string(label) + ":frame");
        if (onFrameDo) {
            onFrameDo();
        }
    }
};

Actor* makeActor(Journal& j, const char* label) {
    GameObject* o = GameObject::create(label);
    auto* a = o->addComponent<Actor>();
    a->journal = &j;
    a->label = label;
    return a;
}

template <class T>
T* makeQuiet(Journal& j, const char* label) {
    GameObject* o = GameObject::create(label);
    o->setActive(false);
    auto* r = o->addComponent<T>();
    r->journal = &j;
    r->label = label;
    o->setActive(true);
    return r;
}

TEST(HookPass, HooksAreFoundHoweverTheClassDeclaresThem) {
    Journal j;
    Engine e;
    GameObject::create("p")->addComponent<PrivateHook>()->journal = &j;
    makeQuiet<LateOnly>(j, "l");
    makeQuiet<Chained>(j, "c");
    e.frame();
    j.clear();
    e.frame();
    EXPECT_EQ(
        j, (Journal{"private:frame", "l:frame", "c:frame", "c:chained", "l:late-only", "c:late"}));
}

TEST(HookPass, AComponentSwitchedOnLaterInThePassRunsThisFrameAndAnEarlierOneNextFrame) {
    Journal j;
    Engine e;
    Actor* early = makeActor(j, "early");
    Actor* a = makeActor(j, "a");
    Actor* late = makeActor(j, "late");
    e.frame();
    early->setEnabled(false);
    late->setEnabled(false);
    a->onFrameDo = [&] {
        early->setEnabled(true);
        late->setEnabled(true);
    };
    j.clear();
    e.frame();
    EXPECT_EQ(j, (Journal{"a:frame", "late:frame"}));
    a->onFrameDo = nullptr;
    j.clear();
    e.frame();
    EXPECT_EQ(j, (Journal{"early:frame", "a:frame", "late:frame"}));
}

TEST(HookPass, SwitchedOffAndOnAgainInOnePassRunsOnceAndSwitchedOffDoesNotRun) {
    Journal j;
    Engine e;
    Actor* a = makeActor(j, "a");
    Actor* b = makeActor(j, "b");
    Actor* c = makeActor(j, "c");
    e.frame();
    a->onFrameDo = [&] {
        b->setEnabled(false);
        b->setEnabled(true);
        b->gameObject().setActive(false);
        b->gameObject().setActive(true);
        c->gameObject().setActive(false);
    };
    j.clear();
    e.frame();
    EXPECT_EQ(j, (Journal{"a:frame", "b:frame"}));
    j.clear();
    e.frame();
    EXPECT_EQ(j, (Journal{"a:frame", "b:frame"}));
}

TEST(HookPass, AFirstFrameHookThatWakesAnOlderComponentStartsItThisFrame) {
    Journal j;
    Engine e;
    Actor* a = makeActor(j, "a");
    GameObject* sleeper = GameObject::create("sleeper");
    sleeper->setActive(false);
    Actor* s = sleeper->addComponent<Actor>();
    s->journal = &j;
    s->label = "s";
    a->onFirstDo = [&] {
        sleeper->setActive(true);
        Actor* n = makeActor(j, "n");
        (void)n;
    };
    e.frame();
    EXPECT_EQ(j, (Journal{"a:first", "s:first", "a:frame", "s:frame"}))
        << "the component made by the hook waits for the next frame";
    j.clear();
    e.frame();
    EXPECT_EQ(j, (Journal{"n:first", "a:frame", "s:frame", "n:frame"}));
}

TEST(HookPass, ManyComponentsSwitchedOffAndOnKeepCreationOrder) {
    Journal j;
    Engine e;
    std::vector<Actor*> all;
    for (int i = 0; i < 40; ++i) {
        all.push_back(makeActor(j, "x"));
    }
    e.frame();
    for (size_t i = 0; i < all.size(); ++i) {
        all[i]->label = i % 2 ? "odd" : "even";
        if (i % 3) {
            all[i]->gameObject().setActive(false);
        }
    }
    for (size_t i = all.size(); i-- > 0;) {
        all[i]->gameObject().setActive(true);
    }
    j.clear();
    e.frame();
    Journal want;
    for (size_t i = 0; i < all.size(); ++i) {
        want.push_back(i % 2 ? "odd:frame" : "even:frame");
    }
    EXPECT_EQ(j, want);
}

// A component whose per-frame hook is switched off is passed over, keeps its other hooks, and
// once switched on again runs in its place in creation order: this frame when that happens
// before the pass or during it ahead of its place, else from the next frame.
TEST(HookPass, AnIdleFrameHookIsPassedOverAndRunsInItsPlaceOnceSwitchedOn) {
    Journal j;
    Engine e;
    Actor* a = makeActor(j, "a");
    Recorder* r = makeRecorder(j, "r");
    Actor* b = makeActor(j, "b");
    Actor* c = makeActor(j, "c");
    e.frame();
    e.setFrameHookIdle(r, true);
    e.setFrameHookIdle(c, true);
    j.clear();
    e.frame();
    EXPECT_EQ(j, (Journal{"a:frame", "b:frame", "r:late"})) << "the late hook stays";

    // Switched on before the pass, then during it by a component before its place and after it.
    e.setFrameHookIdle(r, false);
    b->onFrameDo = [&] {
        e.setFrameHookIdle(c, false);
        e.setFrameHookIdle(a, true);
    };
    j.clear();
    e.frame();
    EXPECT_EQ(j, (Journal{"a:frame", "r:frame", "b:frame", "c:frame", "r:late"}));
    b->onFrameDo = [&] { e.setFrameHookIdle(a, false); };
    j.clear();
    e.frame();
    EXPECT_EQ(j, (Journal{"r:frame", "b:frame", "c:frame", "r:late"})) << "a's place was passed";
    b->onFrameDo = nullptr;
    j.clear();
    e.frame();
    EXPECT_EQ(j, (Journal{"a:frame", "r:frame", "b:frame", "c:frame", "r:late"}));
}

// Idle outlasts disabling and deactivation and is not copied; switched on while disabled, the
// component runs again once enabled.
TEST(HookPass, AnIdleFrameHookStaysIdleThroughDisablingAndACopyStartsAwake) {
    Journal j;
    Engine e;
    Actor* a = makeActor(j, "a");
    Actor* b = makeActor(j, "b");
    e.frame();
    e.setFrameHookIdle(a, true);
    e.setFrameHookIdle(b, true);
    a->setEnabled(false);
    a->setEnabled(true);
    b->gameObject().setActive(false);
    GameObject* copy = e.clone(a->gameObject(), nullptr, false);
    b->gameObject().setActive(true);
    j.clear();
    e.frame();
    EXPECT_EQ(j, (Journal{"a:first", "a:frame"})) << "only the copy, named as its original";
    EXPECT_NE(copy->getComponent<Actor>(), a);

    b->setEnabled(false);
    e.setFrameHookIdle(b, false);
    j.clear();
    e.frame();
    EXPECT_EQ(j, (Journal{"a:frame"}));
    b->setEnabled(true);
    j.clear();
    e.frame();
    EXPECT_EQ(j, (Journal{"b:frame", "a:frame"}));
}

}  // namespace
