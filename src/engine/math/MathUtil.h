#pragma once
// Scalar helpers shared by the whole engine: clamping, interpolation, angle wrapping and damped
// smoothing. Angles are degrees.

#include <limits>

namespace engine {

struct Vec3;

struct MathUtil {
    static constexpr float kPi = 3.14159265358979323846f;
    static constexpr float kDeg2Rad = kPi / 180.0f;
    static constexpr float kRad2Deg = 180.0f / kPi;
    // General tolerance for "is this effectively zero" checks on unit-scale values.
    static constexpr float kEpsilon = 1e-6f;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static constexpr float clamp(float v, float lo, float hi) {
        return v < lo ? lo : (v > hi ? hi : v);
    }
    static constexpr int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
    static constexpr float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
    static constexpr float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where v lies between a and b, clamped to [0, 1]; 0 when the range is empty.
    static constexpr float inverseLerp(float a, float b, float v) {
        return a == b ? 0.0f : clamp01((v - a) / (b - a));
    }
    // 1 for zero and positive values, -1 for negative ones.
    static constexpr float sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

    static float moveTowards(float current, float target, float maxDelta);
    // Like moveTowards, but takes the short way round the circle.
    static float moveTowardsAngle(float current, float target, float maxDelta);
    // Shortest signed difference target - current, in [-180, 180].
    static float deltaAngle(float current, float target);
    static float lerpAngle(float a, float b, float t);
    // Wraps t into [0, length).
    static float repeat(float t, float length);
    // Bounces t back and forth over [0, length].
    static float pingPong(float t, float length);
    // Equal within a tolerance that scales with the operands' magnitude.
    static bool approximately(float a, float b);
    // Hermite ease from `from` to `to`; t is clamped to [0, 1].
    static float smoothStep(float from, float to, float t);

    // Critically damped approach to target that reaches it in roughly smoothTime seconds and
    // never overshoots. `velocity` is the caller's state between calls. Pass kInfinity as
    // maxSpeed for no speed limit. A non-positive deltaTime leaves everything unchanged.
    static float smoothDamp(float current, float target, float& velocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    static Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity,
                           float smoothTime, float maxSpeed, float deltaTime);
};

constexpr bool approxEqual(float a, float b, float eps = 1e-5f) {
    return (a > b ? a - b : b - a) <= eps;
}

}  // namespace engine
