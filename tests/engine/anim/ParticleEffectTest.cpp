/*
 * Plays particle effects frame by frame at 1/60 s and checks how particles are born, move, fade
 * and die. makeEffect supplies a short burst, and tests change its fields before play() to isolate
 * one behaviour. Particles appear during a frame, not in play() itself, and the frame that bears
 * them doesn't move them yet, so the expected times count one step fewer than the frames run.
 * Random draws come from the shared engine::Random, which is seeded where a test needs a
 * repeatable run.
 */
#include <gtest/gtest.h>

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"

using engine::Color;
using engine::Engine;
using engine::GameObject;
using engine::ParticleEffect;
using engine::Vec3;

namespace {

// Lifetime and speed are ranges with equal ends, so each particle gets exactly 0.5 s and speed 2
// and the tests can compute with them. In the colour range only green varies.
ParticleEffect* makeEffect(const Vec3& at = {1, 2, 3}) {
    auto* obj = GameObject::create("WinParticle");
    obj->transform().setPosition(at);
    auto* fx = obj->addComponent<ParticleEffect>();
    fx->burstCount = 20;
    fx->duration = 0.1f;
    fx->lifetime = {0.5f, 0.5f};
    fx->startSpeed = {2, 2};
    fx->radius = 0.5f;
    fx->startColorMin = Color(1, 0, 0, 1);
    fx->startColorMax = Color(1, 1, 0, 1);
    return fx;
}

TEST(ParticleEffect, BurstsMovesAndDiesAfterItsLifetime) {
    Engine e;
    engine::Random::seed(7);
    ParticleEffect* fx = makeEffect();
    EXPECT_FALSE(fx->isPlaying());
    fx->play();
    e.frame();
    ASSERT_EQ(fx->particles().size(), 20u);
    // A copy, because the next frame changes the effect's own list and the old positions are
    // needed for comparison.
    std::vector<ParticleEffect::Particle> born = fx->particles();
    for (const auto& p : born) {
        EXPECT_LE(engine::distance(p.position, Vec3(1, 2, 3)), 0.5f + 1e-5f);
        EXPECT_NEAR(engine::length(p.velocity), 2, 1e-4f);
        EXPECT_EQ(p.color.r, 1);
        EXPECT_GE(p.color.g, 0);
        EXPECT_LE(p.color.g, 1);
    }

    e.frame();
    ASSERT_EQ(fx->particles().size(), 20u);
    for (size_t i = 0; i < born.size(); ++i) {
        const auto& p = fx->particles()[i];
        EXPECT_NEAR(engine::distance(p.position, born[i].position), 2.0f / 60, 1e-4f);
        EXPECT_LT(p.color.a, 1);  // fading over its life
    }

    // Now 29 frames have run, 28 of them since birth: about 0.467 s of the 0.5 s life. Three more
    // make about 0.517 s.
    e.runFrames(27);
    EXPECT_EQ(fx->particles().size(), 20u) << "alive until their lifetime is up";
    e.runFrames(3);  // past 0.5 s since the burst
    EXPECT_TRUE(fx->particles().empty());
    EXPECT_FALSE(fx->isPlaying());
}

TEST(ParticleEffect, GravityPullsParticlesDown) {
    Engine e;
    ParticleEffect* fx = makeEffect();
    // With no speed and no spread, gravity is the only thing that can move a particle from its
    // start at y = 2.
    fx->startSpeed = {0, 0};
    fx->radius = 0;
    fx->gravityModifier = 1;
    fx->play();
    e.runFrames(11);
    ASSERT_FALSE(fx->particles().empty());
    const auto& p = fx->particles().front();
    // Ten of the eleven frames accelerate the particle: -9.81 * 10 / 60 is about -1.635.
    EXPECT_NEAR(p.velocity.y, -9.81f * 10 / 60, 1e-3f);
    EXPECT_LT(p.position.y, 2);
}

TEST(ParticleEffect, StopEndsEmissionAndTheLastParticlesDieOut) {
    Engine e;
    ParticleEffect* fx = makeEffect();
    fx->burstCount = 0;
    // One particle a frame. Looping keeps them coming after the 0.1 s duration, and with a life of
    // 30 frames none has died by frame 20, so about 20 are alive.
    fx->ratePerSecond = 60;
    fx->loop = true;
    fx->play();
    e.runFrames(20);
    EXPECT_TRUE(fx->isEmitting());
    size_t alive = fx->particles().size();
    EXPECT_GE(alive, 18u);

    fx->stop();
    EXPECT_FALSE(fx->isEmitting());
    for (int i = 0; i < 10; ++i) {
        e.frame();
        // The count may only fall; a rise would mean a particle was still emitted after stop().
        EXPECT_LE(fx->particles().size(), alive);
        alive = fx->particles().size();
    }
    // Forty frames after stop(), about 0.67 s, even the youngest particle has outlived its 0.5 s.
    e.runFrames(30);
    EXPECT_TRUE(fx->particles().empty());
    EXPECT_FALSE(fx->isPlaying());
}

TEST(ParticleEffect, ConeFliesAlongTheObjectsForward) {
    Engine e;
    ParticleEffect* fx = makeEffect();
    fx->shape = ParticleEffect::Shape::Cone;
    // Measured from the axis, so directions may lean up to 20 degrees to any side.
    fx->coneAngle = 20;
    fx->transform().setEulerAngles({0, 90, 0});  // forward is +x
    fx->play();
    e.frame();
    ASSERT_EQ(fx->particles().size(), 20u);
    for (const auto& p : fx->particles()) {
        EXPECT_LE(engine::angle(p.velocity, Vec3(1, 0, 0)), 20.0f + 1e-3f);
    }
}

TEST(ParticleEffect, TheSameSeedReplaysTheSameBurst) {
    std::vector<Vec3> first;
    for (int run = 0; run < 2; ++run) {
        Engine e;
        // Seeded anew in each run, before anything draws a number; otherwise the second run would
        // carry on the first one's sequence.
        engine::Random::seed(42);
        ParticleEffect* fx = makeEffect();
        fx->playOnCreate = true;
        auto* copy = e.clone(fx->gameObject());  // playOnCreate starts the clone at once
        e.frame();
        auto* copyFx = copy->getComponent<ParticleEffect>();
        ASSERT_TRUE(copyFx->isPlaying());
        ASSERT_EQ(copyFx->particles().size(), 20u);
        if (run == 0) {
            for (const auto& p : copyFx->particles()) {
                first.push_back(p.velocity);
            }
        } else {
            for (size_t i = 0; i < first.size(); ++i) {
                // Compared without a tolerance: the same seed must give the same velocities in the
                // same order.
                EXPECT_EQ(copyFx->particles()[i].velocity, first[i]);
            }
        }
    }
}

}  // namespace
