/*
 * Supplies random numbers, points, directions and rotations from one Mersenne Twister, shared by
 * all callers and created on first use. Results come from that single stream, so an exact replay
 * needs the same calls in the same order after seeding. The sphere and circle methods draw again
 * until a point fits, so how many numbers they use varies.
 */
#include "engine/core/Random.h"

#include <chrono>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine {
namespace {
uint32_t g_seed = 0;
std::mt19937& gen() {
    static std::mt19937 g = [] {
        g_seed = static_cast<uint32_t>(
            std::chrono::high_resolution_clock::now().time_since_epoch().count());
        return std::mt19937(g_seed);
    }();
    return g;
}
}  // namespace

std::mt19937& Random::generator() {
    return gen();
}

void Random::seed(uint32_t s) {
    g_seed = s;
    gen().seed(s);
}

void Random::seedFromClock() {
    seed(static_cast<uint32_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

uint32_t Random::currentSeed() {
    // Makes sure the generator exists; otherwise a call before its first use would return 0.
    gen();
    return g_seed;
}

int Random::range(int minInclusive, int maxExclusive) {
    // An empty or reversed range gives the lower bound without drawing, so the stream does not
    // advance.
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(gen());
}

float Random::range(float minInclusive, float maxInclusive) {
    if (maxInclusive < minInclusive) {
        std::swap(minInclusive, maxInclusive);
    }
    // Draw on [0, 1] inclusive so both ends are reachable.
    return minInclusive + (maxInclusive - minInclusive) * value();
}

float Random::value() {
    // A float holds any 24-bit integer exactly, so 0 gives 0 and 16777215 gives exactly 1.
    return static_cast<float>(gen()() & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 v(range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f));
        if (dot(v, v) <= 1.f) {
            return v;
        }
    }
}

Vec3 Random::onUnitSphere() {
    for (;;) {
        Vec3 v = insideUnitSphere();
        float l = length(v);
        // Very short vectors are drawn again, since dividing by a length at or near 0 gives no
        // usable direction.
        if (l > 1e-4f) {
            return v / l;
        }
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        Vec2 v(range(-1.f, 1.f), range(-1.f, 1.f));
        if (v.x * v.x + v.y * v.y <= 1.f) {
            return v;
        }
    }
}

Quat Random::rotationUniform() {
    // Shoemake's method: uniform over the rotation group.
    float u1 = value(), u2 = value() * 2.f * MathUtil::kPi, u3 = value() * 2.f * MathUtil::kPi;
    // u1 lies in [0, 1], so both roots are real, and a * a + b * b = 1 gives the quaternion unit
    // length.
    float a = std::sqrt(1.f - u1), b = std::sqrt(u1);
    return Quat(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3));
}

}  // namespace engine
