/*
 * Builds small state machines and steps them through frames of 1/60 s, then reads the resulting
 * pose back from the transforms. Parameters set by a test are picked up on the next frames, where
 * they start transitions, and the current state's clip writes position, rotation or scale to the
 * animator's object or a child. GameObject::create takes no engine, so each test that makes
 * objects declares its Engine first. Clip sampling is also tested by itself, without an engine.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"

using engine::Animator;
using engine::AnimClip;
using engine::Engine;
using engine::GameObject;
using engine::Vec3;
using Property = AnimClip::Property;

namespace {

// The two poses differ only in x, so x alone tells how far the drawer has moved.
const Vec3 kClosed{-600, 40, 0};
const Vec3 kOpen{0, 40, 0};

// The settings drawer: slides in while "open" is true and out when it is false.
Animator* makeDrawer() {
    auto* anim = GameObject::create("SettingsArea")->addComponent<Animator>();
    anim->addParameter("open", Animator::ParamType::Bool);
    // No start state is named: the drawer begins in the state added first, which the tests see
    // after one frame.
    anim->addState("Closed", AnimClip::pose("closed", Property::LocalPosition, kClosed));
    anim->addState("Open", AnimClip::pose("open", Property::LocalPosition, kOpen));
    anim->addTransition({"Closed", "Open", {{"open", Animator::Test::IsTrue}}, 0.25f});
    anim->addTransition({"Open", "Closed", {{"open", Animator::Test::IsFalse}}, 0.25f});
    return anim;
}

TEST(Animator, DrawerOpensWhileOpenIsTrueAndClosesWhenFalse) {
    Engine e;  // 1/60 s frames
    Animator* drawer = makeDrawer();
    const auto& t = drawer->transform();
    e.frame();
    EXPECT_EQ(drawer->currentState(), "Closed");
    EXPECT_EQ(t.localPosition(), kClosed);

    drawer->setBool("open", true);
    // Eight frames are about 0.13 s, roughly half of the 0.25 s fade, so the drawer must lie
    // strictly between its two poses.
    e.runFrames(8);
    EXPECT_TRUE(drawer->inTransition());
    EXPECT_GT(t.localPosition().x, kClosed.x);
    EXPECT_LT(t.localPosition().x, kOpen.x);
    e.runFrames(10);  // past the 0.25 s fade
    EXPECT_EQ(drawer->currentState(), "Open");
    EXPECT_FALSE(drawer->inTransition());
    EXPECT_EQ(t.localPosition(), kOpen);

    e.runFrames(30);  // holding true keeps it open
    EXPECT_EQ(t.localPosition(), kOpen);

    drawer->setBool("open", false);
    // The fade takes 15 frames; 18 leave a few to spare for the frame that starts it.
    e.runFrames(18);
    EXPECT_EQ(drawer->currentState(), "Closed");
    EXPECT_EQ(t.localPosition(), kClosed);
}

TEST(Animator, ClosingHalfwayThroughOpeningTurnsBackWithoutAJump) {
    Engine e;
    Animator* drawer = makeDrawer();
    e.frame();
    drawer->setBool("open", true);
    e.runFrames(8);
    float before = drawer->transform().localPosition().x;
    drawer->setBool("open", false);
    e.frame();
    float after = drawer->transform().localPosition().x;
    // A fade that started from the full Open pose would make x leap to 0 here.
    EXPECT_NEAR(after, before, 1e-3f) << "a new fade starts from the current pose";
    e.runFrames(16);
    EXPECT_EQ(drawer->transform().localPosition(), kClosed);
}

TEST(Animator, KeyframeTracksInterpolateLinearlyAndLoopOrHold) {
    AnimClip clip("bounce");
    // The keys are given out of time order on purpose: sampling works only if the track sorts them
    // to 0, 1 and 2 s.
    clip.add(Property::LocalPosition, {{2, {0, 0, 0}}, {0, {0, 0, 0}}, {1, {0, 10, 0}}});
    struct Case {
        bool loop;
        float time;
        float y;
    };
    // Without looping, time is held at the ends, so 3 reads the key at 2 s and -1 the key at 0.
    // With looping it wraps at the 2 s length: 2.5 becomes 0.5 and gives 5, 4.75 becomes 0.75 and
    // gives 7.5.
    for (const Case& c : {Case{false, 0.25f, 2.5f}, Case{false, 1.5f, 5}, Case{false, 3, 0},
                          Case{false, -1, 0}, Case{true, 2.5f, 5}, Case{true, 4.75f, 7.5f}}) {
        clip.loop = c.loop;
        EXPECT_FLOAT_EQ(clip.tracks[0].sample(clip.clipTime(c.time)).y, c.y)
            << (c.loop ? "looping" : "once") << " at " << c.time;
    }
}

TEST(Animator, LoopingStateAnimatesAChildByPath) {
    Engine e;
    auto* root = GameObject::create("Chest");
    auto* lid = GameObject::create("Lid", &root->transform());
    auto* anim = root->addComponent<Animator>();
    AnimClip wobble("wobble", true);
    wobble.add(Property::LocalEulerAngles, {{0, {0, 0, 0}}, {1, {0, 90, 0}}}, "Lid");
    wobble.add(Property::LocalScale, {{0, {1, 1, 1}}, {1, {2, 2, 2}}}, "Lid");
    anim->addState("Wobble", wobble);
    e.runFrames(31);  // the first frame enters the state, then 0.5 s
    // Halfway between the keys: 45 of 90 degrees, and scale 1.5 between 1 and 2.
    EXPECT_NEAR(lid->transform().localEulerAngles().y, 45, 1e-3f);
    EXPECT_NEAR(lid->transform().localScale().x, 1.5f, 1e-5f);
    e.runFrames(60);  // a full loop later, the same pose
    EXPECT_NEAR(lid->transform().localEulerAngles().y, 45, 1e-2f);
}

TEST(Animator, TriggerFiresOnceAndExitTimeReturns) {
    Engine e;
    auto* anim = GameObject::create("Badge")->addComponent<Animator>();
    anim->addParameter("pulse", Animator::ParamType::Trigger);
    anim->addState("Idle", AnimClip::pose("idle", Property::LocalScale, {1, 1, 1}));
    AnimClip pulse("pulse");
    pulse.add(Property::LocalScale,
              {{0, {1, 1, 1}}, {0.1f, {1.5f, 1.5f, 1.5f}}, {0.2f, {1, 1, 1}}});
    anim->addState("Pulse", pulse);
    // A duration of 0 switches without a blend, so a single frame is enough to be in Pulse.
    anim->addTransition({"", "Pulse", {{"pulse", Animator::Test::IsTrue}}, 0});
    anim->addTransition({"Pulse", "Idle", {}, 0});  // no conditions: when the clip ends
    e.frame();
    anim->setTrigger("pulse");
    e.frame();
    EXPECT_EQ(anim->currentState(), "Pulse");
    e.runFrames(6);  // 0.1 s in: at the peak, not restarted by a lingering trigger
    EXPECT_NEAR(anim->transform().localScale().x, 1.5f, 1e-4f);
    // Thirteen frames after entry make about 0.217 s, just past the clip's 0.2 s end.
    e.runFrames(7);
    EXPECT_EQ(anim->currentState(), "Idle");
}

TEST(Animator, UnknownOrMistypedParametersWarnOnceAndChangeNothing) {
    Engine e;
    engine::LogCapture log;
    Animator* drawer = makeDrawer();
    e.frame();
    // Misspelt on purpose, and set twice to show that the warning isn't repeated.
    drawer->setBool("opne", true);
    drawer->setBool("opne", true);
    drawer->setFloat("open", 1);
    // Longer than the 15 frame fade, so a parameter changed by mistake would have opened the
    // drawer by now.
    e.runFrames(20);
    EXPECT_EQ(log.count("opne"), 1u);
    EXPECT_TRUE(log.contains("is a bool, not a float"));
    EXPECT_EQ(drawer->currentState(), "Closed");
    EXPECT_FALSE(drawer->getBool("open"));
}

}  // namespace
