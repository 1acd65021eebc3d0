/*
 * Compares the engine's easing curves with separately written formulas. curves() pairs an Ease
 * with its reference function and a name for failure messages, and two tests walk that table: one
 * samples points inside 0 to 1, the other checks the ends, out-of-range input and NaN. The
 * formulas are not used at the ends, where some of them miss 0 or 1 slightly while the engine must
 * be exact. The last test requires a real overshoot from the Back and Elastic curves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/tween/Easing.h"

using engine::Ease;
using engine::Easing;

namespace {

// Reference curves in Robert Penner's original (b = 0, c = 1, d = 1) form, in double: a
// different arrangement of the same closed forms than the engine's, so a slip in either shows.
constexpr double kPi = 3.14159265358979323846;
// Sets how far the Back curves overshoot; with this value OutBack peaks about 10% past 1.
constexpr double kS = 1.70158;

// Four parabolas of equal steepness, each shifted to its own centre and raised so that neighbours
// meet at 1. At t = 2/2.75 the second gives 7.5625 * (0.5/2.75)^2 + 0.75 = 0.25 + 0.75 = 1.
double outBounce(double t) {
    if (t < 1 / 2.75) {
        return 7.5625 * t * t;
    }
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + .75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + .9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + .984375;
}

// Filled by position in curves(), so the order of the fields matters.
struct Curve {
    Ease ease;
    const char* name;
    std::function<double(double)> f;
};

std::vector<Curve> curves() {
    return {
        {Ease::Linear, "Linear", [](double t) { return t; }},
        {Ease::InSine, "InSine", [](double t) { return -std::cos(t * kPi / 2) + 1; }},
        {Ease::OutSine, "OutSine", [](double t) { return std::sin(t * kPi / 2); }},
        {Ease::InOutSine, "InOutSine", [](double t) { return -0.5 * (std::cos(kPi * t) - 1); }},
        {Ease::InQuad, "InQuad", [](double t) { return t * t; }},
        {Ease::OutQuad, "OutQuad", [](double t) { return -t * (t - 2); }},
        {Ease::InOutQuad, "InOutQuad",
         [](double t) {
             // Doubling t gives each half of the curve a unit of its own. For t = 0.75 it becomes
             // 1.5, then 0.5, and the result is -0.5 * (0.5 * -1.5 - 1) = 0.875.
             t *= 2;
             if (t < 1) {
                 return 0.5 * t * t;
             }
             t -= 1;
             return -0.5 * (t * (t - 2) - 1);
         }},
        {Ease::InCubic, "InCubic", [](double t) { return t * t * t; }},
        {Ease::OutCubic, "OutCubic",
         [](double t) {
             t -= 1;
             return t * t * t + 1;
         }},
        {Ease::InOutCubic, "InOutCubic",
         [](double t) {
             t *= 2;
             if (t < 1) {
                 return 0.5 * t * t * t;
             }
             // Shifting by 2 makes the second half run from -1 to 0, so the cube ends at 0 and the
             // curve at 1. For t = 0.75 this is 0.5 * (-0.125 + 2) = 0.9375.
             t -= 2;
             return 0.5 * (t * t * t + 2);
         }},
        {Ease::InQuart, "InQuart", [](double t) { return t * t * t * t; }},
        {Ease::OutQuart, "OutQuart",
         [](double t) {
             t -= 1;
             return -(t * t * t * t - 1);
         }},
        {Ease::InOutQuart, "InOutQuart",
         [](double t) {
             t *= 2;
             if (t < 1) {
                 return 0.5 * t * t * t * t;
             }
             t -= 2;
             return -0.5 * (t * t * t * t - 2);
         }},
        {Ease::InBack, "InBack", [](double t) { return t * t * ((kS + 1) * t - kS); }},
        {Ease::OutBack, "OutBack",
         [](double t) {
             t -= 1;
             return t * t * ((kS + 1) * t + kS) + 1;
         }},
        {Ease::InOutBack, "InOutBack",
         [](double t) {
             // Each half covers only half the height, so the constant is enlarged to keep the
             // overshoot near 10% of the full range.
             double s = kS * 1.525;
             t *= 2;
             if (t < 1) {
                 return 0.5 * (t * t * ((s + 1) * t - s));
             }
             t -= 2;
             return 0.5 * (t * t * ((s + 1) * t + s) + 2);
         }},
        {Ease::InBounce, "InBounce", [](double t) { return 1 - outBounce(1 - t); }},
        {Ease::OutBounce, "OutBounce", outBounce},
        {Ease::InOutBounce, "InOutBounce",
         [](double t) {
             // The first half is the mirrored bounce and the second the plain one, each scaled to
             // half height; they meet at 0.5.
             return t < 0.5 ? (1 - outBounce(1 - 2 * t)) * 0.5 : outBounce(2 * t - 1) * 0.5 + 0.5;
         }},
        {Ease::InElastic, "InElastic",
         [](double t) {
             // s is a quarter of the period p, so at the end, where the shifted t is 0, the sine
             // is -1 and the curve reaches 1.
             double p = 0.3, s = p / 4;
             t -= 1;
             return -(std::pow(2, 10 * t) * std::sin((t - s) * 2 * kPi / p));
         }},
        {Ease::OutElastic, "OutElastic",
         [](double t) {
             double p = 0.3, s = p / 4;
             return std::pow(2, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
         }},
        {Ease::InOutElastic, "InOutElastic",
         [](double t) {
             double p = 0.3 * 1.5, s = p / 4;
             // Maps t to -1..1 around the midpoint; at 0 the sine is -1 and both branches give
             // 0.5.
             t = t * 2 - 1;
             if (t < 0) {
                 return -0.5 * std::pow(2, 10 * t) * std::sin((t - s) * 2 * kPi / p);
             }
             return std::pow(2, -10 * t) * std::sin((t - s) * 2 * kPi / p) * 0.5 + 1;
         }},
    };
}

TEST(Easing, EveryCurveMatchesItsClosedForm) {
    // The points fall in both halves and include 0.5, where the InOut curves change branch.
    const double ts[] = {0.05, 0.1, 0.2, 0.25, 0.3, 0.4, 0.45, 0.5,
                         0.55, 0.6, 0.7, 0.75, 0.8, 0.9, 0.95};
    for (const Curve& c : curves()) {
        for (double t : ts) {
            // The tolerance absorbs the difference between the engine's float input and the double
            // reference.
            EXPECT_NEAR(Easing::evaluate(c.ease, static_cast<float>(t)), c.f(t), 2e-5)
                << c.name << " at t = " << t;
        }
    }
}

// These are exact comparisons, which the raw formulas would not pass: InElastic gives about
// -0.0005 at t = 0. Input outside the range is held at the nearer end, and NaN counts as the
// start.
TEST(Easing, EveryCurveStartsAtZeroAndLandsExactlyOnOneEvenOutsideTheRange) {
    for (const Curve& c : curves()) {
        EXPECT_EQ(Easing::evaluate(c.ease, 0.0f), 0.0f) << c.name;
        EXPECT_EQ(Easing::evaluate(c.ease, 1.0f), 1.0f) << c.name;
        EXPECT_EQ(Easing::evaluate(c.ease, -0.5f), 0.0f) << c.name;
        EXPECT_EQ(Easing::evaluate(c.ease, 1.5f), 1.0f) << c.name;
        EXPECT_EQ(Easing::evaluate(c.ease, std::nanf("")), 0.0f) << c.name;
    }
}

TEST(Easing, BackAndElasticCurvesOvershoot) {
    // The reference values are about 1.099, -0.080 and 1.354, so the bounds leave a margin yet
    // fail if the output were clamped to 0..1.
    EXPECT_GT(Easing::evaluate(Ease::OutBack, 0.6f), 1.05f);
    EXPECT_LT(Easing::evaluate(Ease::InBack, 0.3f), -0.05f);
    EXPECT_GT(Easing::evaluate(Ease::OutElastic, 0.15f), 1.3f);
}

}  // namespace
