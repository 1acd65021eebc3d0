#pragma once
// The engine's shared random generator: seeded from the clock, or explicitly for exact replays.
// Integer ranges exclude the upper end; float ranges include both ends.

#include <cstdint>
#include <random>

#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

class Random {
  public:
    static void seed(uint32_t s);
    static void seedFromClock();
    static uint32_t currentSeed();
    static int range(int minInclusive, int maxExclusive);
    static float range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]
    static Vec3 insideUnitSphere();
    static Vec3 onUnitSphere();
    static Vec2 insideUnitCircle();
    static Quat rotationUniform();
    static std::mt19937& generator();
};

}  // namespace engine
