/*
 * Checks when overlapping colliders report enter, stay and exit, and to whom. A TriggerLog on each
 * watched object turns the hooks it receives into an ordered list of strings, together with that
 * object's x at the time, and can run a callback from inside the hook. The tests place objects,
 * let the engine run frames, then read the logs and the Physics module's contact count.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Writes "kind:other" for every trigger hook, and can act inside the hook.
class TriggerLog : public ComponentOf<TriggerLog> {
  public:
    std::vector<std::string> events;
    std::vector<float> xAtEvent;  // this object's x when the hook ran
    // Left empty, the component only records.
    std::function<void(const std::string& kind, Collider& other)> react;

  protected:
    void onTriggerEnter(Collider& other) override { note("enter", other); }
    void onTriggerStay(Collider& other) override { note("stay", other); }
    void onTriggerExit(Collider& other) override { note("exit", other); }

  private:
    void note(const std::string& kind, Collider& other) {
        // The name is read and stored before react runs, because react may deactivate or destroy
        // the other object; nothing here touches it afterwards.
        events.push_back(kind + ":" + other.gameObject().name());
        xAtEvent.push_back(transform().position().x);
        if (react) {
            react(kind, other);
        }
    }
};

// Collapses runs of "stay" so a sequence reads enter, stay*, exit.
std::vector<std::string> squeeze(const std::vector<std::string>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) {
        // Only a repeat of the same stay is dropped: enter:a, stay:a, stay:a, exit:a becomes three
        // entries, while a doubled enter or exit is kept and so fails the comparison.
        if (out.empty() || out.back() != e || e.rfind("stay", 0) != 0) {
            out.push_back(e);
        }
    }
    return out;
}

// These pointers own nothing; mover must not be used once a test has destroyed it.
struct Scene {
    GameObject* zone;
    GameObject* mover;
    TriggerLog* zoneLog;
    TriggerLog* moverLog;
};

// A unit trigger box at the origin and a unit box sliding along +x from x = -3 at 5 units/s.
Scene makeScene() {
    Scene s;
    s.zone = GameObject::create("zone");
    s.zone->addComponent<BoxCollider>()->isTrigger = true;
    s.zoneLog = s.zone->addComponent<TriggerLog>();
    s.mover = GameObject::create("mover");
    s.mover->transform().setPosition({-3, 0, 0});
    s.mover->addComponent<BoxCollider>();
    auto* rb = s.mover->addComponent<RigidBody>();
    rb->useGravity = false;
    // At 0.02 s a step this is 0.1 units, so the boxes first touch, at x = -1, on step 20.
    rb->velocity = {5, 0, 0};
    s.moverLog = s.mover->addComponent<TriggerLog>();
    return s;
}

TEST(Trigger, EnterStayExitAsABodyPassesThrough) {
    Engine e;
    Scene s = makeScene();
    e.runFrames(90);  // 1.5 s: the mover ends at x = 4.5

    EXPECT_EQ(squeeze(s.zoneLog->events),
              (std::vector<std::string>{"enter:mover", "stay:mover", "exit:mover"}));
    EXPECT_EQ(squeeze(s.moverLog->events),
              (std::vector<std::string>{"enter:zone", "stay:zone", "exit:zone"}));
    // Boxes touch from x = -1 to x = 1; each step moves 0.1.
    const auto& xs = s.moverLog->xAtEvent;
    // Calling front or back on an empty vector is undefined, so a failure here has to end the
    // test.
    ASSERT_GE(xs.size(), 3u);
    EXPECT_NEAR(xs.front(), -1.0f, 0.1f + 1e-4f) << "enter on the first overlapping step";
    EXPECT_GE(xs.front(), -1.0f - 1e-4f);
    EXPECT_GT(xs.back(), 1.0f) << "exit once apart";
    EXPECT_LE(xs.back(), 1.1f + 1e-4f);
    // An enter and a stay in the same step would record the same x twice and break the strict
    // rise.
    for (size_t i = 1; i < xs.size(); ++i) {
        EXPECT_GT(xs[i], xs[i - 1]) << "one hook per step: no stay on the entering step";
    }
    // Touching counts, so x = -1 .. 1 in steps of 0.1 overlap (21 steps), then one exit.
    EXPECT_NEAR(static_cast<double>(xs.size()), 22.0, 1.0);
    EXPECT_EQ(e.module<Physics>().contactCount(), 0u);
}

// The rows encode one rule: a pair reports when at least one collider is a trigger and at least
// one object has a body, whichever side has which. The mover fields apply to the object named
// "other".
struct RuleCase {
    const char* what;
    bool zoneIsTrigger;
    bool moverIsTrigger;
    bool moverHasBody;
    bool zoneHasBody;
    bool reports;
};

TEST(Trigger, NeedsATriggerAndABody) {
    const std::vector<RuleCase> cases = {
        {"trigger and body", true, false, true, false, true},
        {"body carries the trigger", false, true, true, false, true},
        {"two triggers, one body", true, true, true, false, true},
        {"no trigger", false, false, true, false, false},
        {"no body", true, false, false, false, false},
        {"static trigger, static collider, body on neither", true, true, false, false, false},
        {"body on the zone only", true, false, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        GameObject* zone = GameObject::create("zone");
        zone->addComponent<BoxCollider>()->isTrigger = c.zoneIsTrigger;
        auto* zoneLog = zone->addComponent<TriggerLog>();
        if (c.zoneHasBody) {
            // Kinematic keeps the body from falling out of the overlap, yet it still counts as a
            // body for triggers.
            zone->addComponent<RigidBody>()->isKinematic = true;
        }
        GameObject* other = GameObject::create("other");
        // The sphere's centre lies on the face of the unit box, so the two overlap from the first
        // step.
        other->transform().setPosition({0.5f, 0, 0});
        other->addComponent<SphereCollider>()->isTrigger = c.moverIsTrigger;
        auto* otherLog = other->addComponent<TriggerLog>();
        if (c.moverHasBody) {
            other->addComponent<RigidBody>()->isKinematic = true;
        }
        // Three frames at 60 fps are 50 ms, enough for two 20 ms steps: enter on the first, stay
        // on the second.
        e.runFrames(3);
        EXPECT_EQ(!zoneLog->events.empty(), c.reports);
        EXPECT_EQ(!otherLog->events.empty(), c.reports);
        if (c.reports) {
            EXPECT_EQ(zoneLog->events.front(), "enter:other");
            EXPECT_EQ(otherLog->events.front(), "enter:zone");
            EXPECT_EQ(squeeze(zoneLog->events).size(), 2u) << "enter then stays, no repeats";
        }
    }
}

TEST(Trigger, ChildColliderOfABodyCountsAndSpheresAreRound) {
    Engine e;
    GameObject* zone = GameObject::create("zone");
    auto* ball = zone->addComponent<SphereCollider>();
    ball->isTrigger = true;
    ball->radius = 1.0f;
    auto* zoneLog = zone->addComponent<TriggerLog>();

    GameObject* body = GameObject::create("body");
    body->addComponent<RigidBody>()->isKinematic = true;
    // This object has no RigidBody of its own; its collider counts through the one on its parent.
    GameObject* part = GameObject::create("part", &body->transform());
    part->addComponent<SphereCollider>()->radius = 0.5f;
    // Boxes around the spheres overlap on the diagonal, the spheres themselves do not.
    body->transform().setPosition({1.1f, 1.1f, 0});
    // The centres are 1.1 * sqrt(2) = 1.556 apart, more than the radii's sum of 1.5, although the
    // gap along each axis is only 1.1.
    e.runFrames(3);
    EXPECT_TRUE(zoneLog->events.empty());

    // A distance of 1.4 is below 1.5, so the spheres now overlap. The hook names the child that
    // holds the collider, not the body above it.
    body->transform().setPosition({1.4f, 0, 0});
    e.runFrames(3);
    ASSERT_FALSE(zoneLog->events.empty());
    EXPECT_EQ(zoneLog->events.front(), "enter:part");
}

TEST(Trigger, HooksMayDeactivateOrDestroyWhatTheyTouch) {
    Engine e;
    Scene s = makeScene();
    // A kill zone: whatever enters is switched off.
    s.zoneLog->react = [](const std::string& kind, Collider& other) {
        if (kind == "enter") {
            other.gameObject().setActive(false);
        }
    };
    // 40 frames are about 33 steps, which would carry the mover only to x = 0.3, still
    // overlapping, so the missing exit is not a matter of running too briefly or too long.
    e.runFrames(40);
    EXPECT_FALSE(s.mover->activeSelf());
    EXPECT_EQ(s.zoneLog->events, (std::vector<std::string>{"enter:mover"}))
        << "leaving the simulation ends the overlap silently";
    EXPECT_TRUE(s.moverLog->events.empty()) << "the mover was switched off before its turn";
    EXPECT_EQ(e.module<Physics>().contactCount(), 0u);

    // Back on inside the zone: a fresh enter.
    s.zoneLog->react = nullptr;
    // Velocity and position are set while the mover is inactive, so it wakes at rest inside the
    // zone and stays there.
    s.mover->getComponent<RigidBody>()->velocity = {};
    s.mover->transform().setPosition({0, 0, 0});
    s.mover->setActive(true);
    e.runFrames(3);
    ASSERT_GE(s.zoneLog->events.size(), 2u);
    // No exit was logged in between, so the second enter sits at index 1.
    EXPECT_EQ(s.zoneLog->events[1], "enter:mover");

    // Destroying the other object from a hook must not leave a dangling contact.
    s.zoneLog->react = [&e](const std::string&, Collider& other) {
        e.destroy(&other.gameObject());
    };
    e.runFrames(3);
    EXPECT_EQ(e.module<Physics>().contactCount(), 0u);
    // Only the zone's box is left.
    EXPECT_EQ(e.module<Physics>().colliderCount(), 1u);
    // These extra steps carry no expectation; they give a contact still pointing at the destroyed
    // mover a chance to show itself.
    e.runFrames(3);
}

}  // namespace
