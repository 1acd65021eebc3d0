/*
 * Emits and moves short-lived particles in world space. play() only arms the emitter; simulate()
 * then ages and moves the living particles, emits new ones through emit(), and ends or restarts
 * the cycle. Emission and playing are tracked apart, so particles already in flight finish after
 * emission stops.
 */
#include "engine/anim/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;
// A cycle shorter than this would burst every frame; treat it as this long.
constexpr float kMinDuration = 0.01f;

float pick(const ParticleEffect::Range& r) {
    // Sorting the bounds lets a range given backwards still work.
    return r.min == r.max ? r.min : Random::range(std::min(r.min, r.max), std::max(r.min, r.max));
}

}  // namespace

void ParticleEffect::onCreate() {
    if (playOnCreate) {
        play();
    }
}

void ParticleEffect::play() {
    particles_.reserve(static_cast<size_t>(std::max(0, maxParticles)));
    cycleTime_ = 0;
    rateCarry_ = 0;
    burstPending_ = true;
    emitting_ = true;
    playing_ = true;
}

void ParticleEffect::stop(bool clearParticles) {
    emitting_ = false;
    burstPending_ = false;
    if (clearParticles) {
        particles_.clear();
    }
    // Still playing while particles remain; simulate() clears the flag once the last one dies.
    playing_ = !particles_.empty();
}

void ParticleEffect::emit(int count) {
    const Transform& t = transform();
    const Vec3 origin = t.position();
    const Quat rotation = t.rotation();
    // The limit of 89 degrees keeps the tangent finite. With 45 degrees a particle at the rim
    // moves outwards as fast as forwards, and one at the centre goes straight.
    const float tanAngle = std::tan(MathUtil::clamp(coneAngle, 0.0f, 89.0f) * MathUtil::kDeg2Rad);
    // Particles beyond maxParticles are dropped, not queued for later.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Vec3 local;
        Vec3 dir;
        if (shape == Shape::Cone) {
            Vec2 d = Random::insideUnitCircle();
            local = Vec3(d.x * radius, d.y * radius, 0);
            dir = normalized(Vec3(d.x * tanAngle, d.y * tanAngle, 1));
        } else {
            local = Random::insideUnitSphere() * radius;
            // Too close to the centre there is no usable outward direction, so a random one is
            // taken.
            dir = local.sqrLength() > 1e-8f ? normalized(local) : Random::onUnitSphere();
        }
        Particle p;
        p.position = origin + rotation * local;
        p.velocity = rotation * dir * pick(startSpeed);
        p.color = lerp(startColorMin, startColorMax, Random::value());
        p.startAlpha = p.color.a;
        p.size = pick(startSize);
        // The floor keeps the fade's division by lifetime away from zero.
        p.lifetime = std::max(pick(lifetime), 1e-3f);
        particles_.push_back(p);
    }
}

void ParticleEffect::simulate(float dt) {
    if (!playing_) {
        return;
    }
    const Vec3 gravity = Vec3(0, -kGravity * gravityModifier, 0);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Order does not matter to a renderer of additive-ish confetti: swap and pop.
            p = particles_.back();
            particles_.pop_back();
            // The index stays put so that the particle moved into this slot is also stepped.
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        if (fadeOut) {
            // Computed from the starting alpha, so the fade does not compound from step to step.
            p.color.a = p.startAlpha * (1.0f - p.age / p.lifetime);
        }
        ++i;
    }
    if (emitting_) {
        if (burstPending_) {
            burstPending_ = false;
            emit(burstCount);
        }
        if (ratePerSecond > 0) {
            // Carries fractions between steps: at 30 per second and 0.02 second steps, 0.6 emits
            // none, then 1.2 emits one and keeps 0.2.
            rateCarry_ += ratePerSecond * dt;
            int n = static_cast<int>(rateCarry_);
            rateCarry_ -= static_cast<float>(n);
            emit(n);
        }
        cycleTime_ += dt;
        float cycle = std::max(duration, kMinDuration);
        if (cycleTime_ >= cycle) {
            if (loop) {
                // Keeps the overshoot so cycles do not drift. A step spanning several cycles still
                // arms a single burst, emitted on the next step.
                cycleTime_ = std::fmod(cycleTime_, cycle);
                burstPending_ = true;
            } else {
                emitting_ = false;
            }
        }
    }
    if (!emitting_ && particles_.empty()) {
        playing_ = false;
    }
}

void ParticleEffect::onFrame() {
    simulate(useUnscaledTime ? Time::unscaledDelta() : Time::delta());
}

}  // namespace engine
