/*
 * Moves, wraps and eases scalars, angles in degrees and vectors. The angle functions build on
 * repeat, which deltaAngle uses to find the shortest turn. Both smoothDamp overloads follow the
 * same damped spring and keep no state of their own, so the caller must pass the same velocity
 * variable back in on each step.
 */
#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Vec3.h"

namespace engine {
namespace {

// The damping curve shared by the float and vector smoothDamp: exp(-omega * dt) approximated
// by a polynomial that stays stable for any frame time.
float dampingFactor(float omega, float deltaTime) {
    float x = omega * deltaTime;
    // At x = 0 this is 1, and it falls towards 0 as x grows: x = 1 gives 1 / 2.715 = 0.368.
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

}  // namespace

float MathUtil::moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + sign(target - current) * maxDelta;
}

float MathUtil::moveTowardsAngle(float current, float target, float maxDelta) {
    float delta = deltaAngle(current, target);
    // Within reach, the target is returned as given, so 359 towards 1 yields 1, not 361. Otherwise
    // the result is not wrapped.
    if (-maxDelta < delta && delta < maxDelta) {
        return target;
    }
    return moveTowards(current, current + delta, maxDelta);
}

float MathUtil::deltaAngle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    // The result lies in (-180, 180]: from 10 to 350, repeat gives 340 and this turns it into -20.
    return d > 180.0f ? d - 360.0f : d;
}

float MathUtil::lerpAngle(float a, float b, float t) {
    return a + deltaAngle(a, b) * clamp01(t);
}

float MathUtil::repeat(float t, float length) {
    // Written as a negation so that a NaN length is caught as well.
    if (!(length > 0.0f)) {
        return 0.0f;
    }
    // Floor makes negative input wrap upwards: t = -1 with length 3 gives 2. The clamp absorbs
    // rounding at either end.
    return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float MathUtil::pingPong(float t, float length) {
    t = repeat(t, length * 2.0f);
    // With length 3, t = 4 is on the way back and gives 2.
    return length - std::fabs(t - length);
}

bool MathUtil::approximately(float a, float b) {
    // The tolerance scales with the larger magnitude, but never drops below kEpsilon near zero.
    float tolerance = std::max(kEpsilon * std::max(std::fabs(a), std::fabs(b)), kEpsilon);
    return std::fabs(b - a) < tolerance;
}

float MathUtil::smoothStep(float from, float to, float t) {
    t = clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}

float MathUtil::smoothDamp(float current, float target, float& velocity, float smoothTime,
                           float maxSpeed, float deltaTime) {
    // Without elapsed time, velocity is left untouched too.
    if (!(deltaTime > 0.0f)) {
        return current;
    }
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float decay = dampingFactor(omega, deltaTime);

    // Limiting the distance still to cover is what caps the speed.
    float maxChange = maxSpeed * smoothTime;
    float change = clamp(current - target, -maxChange, maxChange);
    float goal = current - change;

    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = goal + (change + temp) * decay;

    // A large step can carry the spring past the real target; stop on it instead.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

Vec3 MathUtil::smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                          float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) {
        return current;
    }
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float decay = dampingFactor(omega, deltaTime);

    Vec3 change = current - target;
    float maxChange = maxSpeed * smoothTime;
    float sq = change.sqrLength();
    if (sq > maxChange * maxChange) {
        // Shortens the whole vector rather than each component, which keeps its direction.
        change *= maxChange / std::sqrt(sq);
    }
    Vec3 goal = current - change;

    Vec3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vec3 result = goal + (change + temp) * decay;

    // A positive dot product means the result lies beyond the target as seen from the start.
    if (dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = Vec3();
    }
    return result;
}

}  // namespace engine
