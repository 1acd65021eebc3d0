/*
 * Turns linear progress into eased progress with one closed-form formula per curve, picked by a
 * switch. The ends are answered before the switch, so the formulas run with t strictly between 0
 * and 1. Out curves are their in curves turned around, 1 - f(1 - t), and apart from the sine one
 * the in-out curves change halves at t = 0.5. No state is kept between calls.
 */
#include "engine/tween/Easing.h"

#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine {
namespace {

constexpr float kPi = MathUtil::kPi;
// Overshoot of the Back curves (about 10 %), and its scaled form for the two-sided curve.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
// Radians per unit of 10 * t, so the sine repeats each time t grows by 0.3.
constexpr float kElasticPeriod = 2.0f * kPi / 3.0f;
constexpr float kElasticPeriodInOut = 2.0f * kPi / 4.5f;

float pow2(float t) {
    return t * t;
}
float pow3(float t) {
    return t * t * t;
}
float pow4(float t) {
    return pow2(t) * pow2(t);
}

// Four parabolas of equal steepness that meet at height 1. Since n = d * d, the first reaches 1 at
// t = 1 / d; each later one is centred by the shift of t and lifted by its constant. The second
// dips to 0.75 at 1.5 / d and is back at 0.25 + 0.75 = 1 at 2 / d.
float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float Easing::evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) {  // also catches NaN
        return 0.0f;
    }
    // TweenSystem::apply() compares the result with 0 and 1 to write exact end values, so these
    // two returns must stay exact.
    if (t >= 1.0f) {
        return 1.0f;
    }
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return pow2(t);
        case Ease::OutQuad:
            return 1.0f - pow2(1.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * pow2(t) : 1.0f - pow2(-2.0f * t + 2.0f) / 2.0f;
        case Ease::InCubic:
            return pow3(t);
        case Ease::OutCubic:
            return 1.0f - pow3(1.0f - t);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * pow3(t) : 1.0f - pow3(-2.0f * t + 2.0f) / 2.0f;
        case Ease::InQuart:
            return pow4(t);
        case Ease::OutQuart:
            return 1.0f - pow4(1.0f - t);
        case Ease::InOutQuart:
            return t < 0.5f ? 8.0f * pow4(t) : 1.0f - pow4(-2.0f * t + 2.0f) / 2.0f;
        case Ease::InBack:
            // Dips below 0 until t is about 0.63: at t = 0.5 it gives 0.338 - 0.425, about -0.088.
            return (kBack + 1.0f) * pow3(t) - kBack * pow2(t);
        case Ease::OutBack:
            return 1.0f + (kBack + 1.0f) * pow3(t - 1.0f) + kBack * pow2(t - 1.0f);
        case Ease::InOutBack:
            return t < 0.5f ? pow2(2.0f * t) * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut) / 2.0f
                            : (pow2(2.0f * t - 2.0f) *
                                   ((kBackInOut + 1.0f) * (2.0f * t - 2.0f) + kBackInOut) +
                               2.0f) /
                                  2.0f;
        case Ease::InBounce:
            return 1.0f - outBounce(1.0f - t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + outBounce(2.0f * t - 1.0f)) / 2.0f;
        case Ease::InElastic:
            // The phase offset puts the sine at -1 when t = 1, where the growing amplitude reaches
            // 1, so the curve arrives at 1.
            return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElasticPeriod);
        case Ease::OutElastic:
            return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kElasticPeriod) + 1.0f;
        case Ease::InOutElastic:
            return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) *
                                std::sin((20.0f * t - 11.125f) * kElasticPeriodInOut)) /
                                  2.0f
                            : std::exp2(-20.0f * t + 10.0f) *
                                      std::sin((20.0f * t - 11.125f) * kElasticPeriodInOut) / 2.0f +
                                  1.0f;
    }
    return t;  // an out-of-range value read from data: behave linearly
}

}  // namespace engine
