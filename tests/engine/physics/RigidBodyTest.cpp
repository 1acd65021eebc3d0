/*
 * Runs rigid bodies in a live Engine and compares their velocity and position with values worked
 * out by hand. Time advances in two ways: runFrames(60) lets the engine turn one second into 50
 * fixed steps of 0.02 s, while calling afterFixedStep on the Physics module performs exactly one
 * step, which exposes effects that last a single step. An Engine is always built before the
 * objects.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

using namespace engine;

namespace {

// Adding 0.5 before the cast rounds to the nearest count, so a ratio of 49.9999 from accumulated
// error gives 50, not 49.
int fixedSteps(Engine& e) {
    return static_cast<int>(e.timeState().fixedElapsed / Time::kFixedStep + 0.5);
}

TEST(RigidBody, GravityIntegratesStepByStep) {
    Engine e;
    GameObject* o = GameObject::create("falling");
    o->transform().setPosition({1, 10, 0});
    auto* rb = o->addComponent<RigidBody>();
    e.runFrames(60);  // one second at 60 fps: 50 fixed steps
    const int n = fixedSteps(e);
    ASSERT_EQ(n, 50);
    const float dt = Time::kFixedStep;
    // Semi-implicit Euler: v_k = k g dt, y_n = y_0 + g dt^2 n(n+1)/2.
    EXPECT_NEAR(rb->velocity.y, -9.81f * dt * n, 1e-4f);
    // With n = 50 the sum is 1275, so y ends near 4.997. Moving before updating the velocity would
    // use n(n-1)/2 = 1225 and end near 5.193, far outside the tolerance.
    EXPECT_NEAR(o->transform().position().y, 10.0f - 9.81f * dt * dt * n * (n + 1) / 2, 1e-3f);
    EXPECT_FLOAT_EQ(o->transform().position().x, 1.0f);
}

struct MotionCase {
    const char* what;
    bool kinematic;
    bool gravity;
    Vec3 velocity;
    Vec3 expectedVelocity;  // after 50 steps
    Vec3 expectedPosition;  // from the origin
};

TEST(RigidBody, KinematicAndGravityFreeBodies) {
    const std::vector<MotionCase> cases = {
        {"no gravity keeps its velocity", false, false, {2, 0, -1}, {2, 0, -1}, {2, 0, -1}},
        {"kinematic ignores gravity and velocity", true, true, {2, 0, 0}, {2, 0, 0}, {0, 0, 0}},
        {"at rest without gravity stays put", false, false, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        auto* rb = GameObject::create("body")->addComponent<RigidBody>();
        rb->isKinematic = c.kinematic;
        rb->useGravity = c.gravity;
        rb->velocity = c.velocity;
        e.runFrames(60);
        // A kinematic body keeps the velocity it was given but is not moved by it, hence {2, 0, 0}
        // here with the position still at the origin.
        EXPECT_TRUE(approxEqual(rb->velocity, c.expectedVelocity, 1e-5f));
        EXPECT_TRUE(approxEqual(rb->position(), c.expectedPosition, 1e-4f));
    }
}

struct ForceCase {
    ForceMode mode;
    float mass;
    Vec3 force;
    Vec3 velocityAfterOneStep;
};

TEST(RigidBody, ForceModes) {
    const float dt = Time::kFixedStep;
    // Mass 2 and a push of 4 tell the modes apart: Impulse gives 4 / 2 = 2, VelocityChange ignores
    // mass and gives 4, Force gives 4 / 2 * 0.02 = 0.04, Acceleration gives 4 * 0.02 = 0.08.
    const std::vector<ForceCase> cases = {
        {ForceMode::Impulse, 2.0f, {4, 0, 0}, {2, 0, 0}},
        {ForceMode::VelocityChange, 2.0f, {4, 0, 0}, {4, 0, 0}},
        {ForceMode::Force, 2.0f, {4, 0, 0}, {2 * dt, 0, 0}},
        {ForceMode::Acceleration, 2.0f, {4, 0, 0}, {4 * dt, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Engine e;
        auto* rb = GameObject::create("body")->addComponent<RigidBody>();
        rb->useGravity = false;
        rb->mass = c.mass;
        rb->addForce(c.force, c.mode);
        e.module<Physics>().afterFixedStep(dt);
        EXPECT_TRUE(approxEqual(rb->velocity, c.velocityAfterOneStep, 1e-6f));
        e.module<Physics>().afterFixedStep(dt);
        EXPECT_TRUE(approxEqual(rb->velocity, c.velocityAfterOneStep, 1e-6f))
            << "continuous forces last one step";
    }
}

TEST(RigidBody, BadMassFallsBackToOneWithAWarning) {
    // Declared ahead of the Engine so that it is destroyed after it and covers its whole lifetime.
    LogCapture log;
    Engine e;
    auto* rb = GameObject::create("weightless")->addComponent<RigidBody>();
    rb->mass = 0;
    rb->addForce({3, 0, 0}, ForceMode::Impulse);
    rb->addForce({3, 0, 0}, ForceMode::Impulse);
    // Impulses change the velocity at once, without a step: two pushes of 3 / 1 add up to 6.
    EXPECT_TRUE(approxEqual(rb->velocity, Vec3(6, 0, 0)));
    EXPECT_EQ(log.count("weightless"), 1u) << "warned once, not per push";
}

TEST(RigidBody, MovesTurnsAndTeleports) {
    Engine e;
    GameObject* o = GameObject::create("body");
    auto* rb = o->addComponent<RigidBody>();
    rb->useGravity = false;
    rb->angularVelocity = {0, 90, 0};
    e.runFrames(60);  // 50 steps = 1 s
    EXPECT_TRUE(approxEqual(o->transform().rotation(), Quat::angleAxis(90, Vec3::up()), 0.01f));

    rb->angularVelocity = {};
    rb->velocity = {1, 0, 0};
    rb->movePosition({5, 5, 5});
    EXPECT_EQ(rb->position(), Vec3()) << "a move waits for the physics step";
    e.module<Physics>().afterFixedStep(Time::kFixedStep);
    EXPECT_EQ(rb->position(), Vec3(5, 5, 5)) << "and replaces that step's motion";
    e.module<Physics>().afterFixedStep(Time::kFixedStep);
    // The pending move is used up, so velocity drives again: 5 + 1 * 0.02 = 5.02.
    EXPECT_TRUE(approxEqual(rb->position(), Vec3(5.02f, 5, 5)));

    rb->setPosition({-1, 0, 0});
    EXPECT_EQ(o->transform().position(), Vec3(-1, 0, 0));

    // Velocity is still {1, 0, 0}, so an enabled body would move on to x = -0.98.
    rb->setEnabled(false);
    e.module<Physics>().afterFixedStep(Time::kFixedStep);
    EXPECT_EQ(o->transform().position(), Vec3(-1, 0, 0)) << "a disabled body is not moved";
}

}  // namespace
