// The colour-difference formula against the published test pairs, and the dichromat simulations
// against what they are known to do.

#include <gtest/gtest.h>

#include "engine/math/ColorVision.h"

namespace {

using engine::Color;
using engine::ColorVision;
using engine::ColorVisionModel;
using engine::Lab;

struct Pair {
    Lab x, y;
    float expected;
};

// Pairs from Sharma, Wu and Dalal's CIEDE2000 test data, chosen to cover the hue wrap, the
// greys, the blue region's rotation term and large differences.
const Pair kSharma[] = {
    {{50.0f, 2.6772f, -79.7751f}, {50.0f, 0.0f, -82.7485f}, 2.0425f},
    {{50.0f, -1.3802f, -84.2814f}, {50.0f, 0.0f, -82.7485f}, 1.0000f},
    {{50.0f, 0.0f, 0.0f}, {50.0f, -1.0f, 2.0f}, 2.3669f},
    {{50.0f, 2.49f, -0.001f}, {50.0f, -2.49f, 0.0011f}, 7.2195f},
    {{50.0f, 2.5f, 0.0f}, {73.0f, 25.0f, -18.0f}, 27.1492f},
    {{50.0f, 2.5f, 0.0f}, {56.0f, -27.0f, -3.0f}, 31.9030f},
    {{60.2574f, -34.0099f, 36.2677f}, {60.4626f, -34.1751f, 39.4387f}, 1.2644f},
    {{22.7233f, 20.0904f, -46.694f}, {23.0331f, 14.973f, -42.5619f}, 2.0373f},
    {{2.0776f, 0.0795f, -1.135f}, {0.9033f, -0.0636f, -0.5514f}, 0.9082f},
};

TEST(ColorVision, DeltaE2000MatchesThePublishedPairs) {
    for (const Pair& p : kSharma) {
        EXPECT_NEAR(ColorVisionModel::deltaE2000(p.x, p.y), p.expected, 1e-3f);
        EXPECT_NEAR(ColorVisionModel::deltaE2000(p.y, p.x), p.expected, 1e-3f);
    }
}

TEST(ColorVision, LabOfTheDisplayPrimaries) {
    Lab white = ColorVisionModel::toLab(Color::white());
    EXPECT_NEAR(white.L, 100.0f, 0.01f);
    EXPECT_NEAR(white.a, 0.0f, 0.01f);
    EXPECT_NEAR(white.b, 0.0f, 0.01f);
    Lab red = ColorVisionModel::toLab(Color::red());
    EXPECT_NEAR(red.L, 53.24f, 0.05f);
    EXPECT_NEAR(red.a, 80.09f, 0.05f);
    EXPECT_NEAR(red.b, 67.20f, 0.05f);
}

TEST(ColorVision, GreysLookTheSameToEveryoneAndRedAndGreenMeetForRedGreenDichromats) {
    const Color red(0.85f, 0.25f, 0.2f), green(0.45f, 0.55f, 0.15f), blue(0.2f, 0.4f, 0.9f);
    for (ColorVision v : ColorVisionModel::kAll) {
        SCOPED_TRACE(ColorVisionModel::name(v));
        Color grey = ColorVisionModel::simulate(Color(0.5f, 0.5f, 0.5f, 0.7f), v);
        EXPECT_NEAR(grey.r, 0.5f, 0.01f);
        EXPECT_NEAR(grey.g, 0.5f, 0.01f);
        EXPECT_NEAR(grey.b, 0.5f, 0.01f);
        EXPECT_EQ(grey.a, 0.7f);
        // Blue against red stays far apart whatever the vision.
        EXPECT_GT(ColorVisionModel::difference(red, blue, v), 20.0f);
    }
    const float normal = ColorVisionModel::difference(red, green, ColorVision::Normal);
    EXPECT_GT(normal, 25.0f);
    EXPECT_LT(ColorVisionModel::difference(red, green, ColorVision::Protanopia), normal / 2);
    EXPECT_LT(ColorVisionModel::difference(red, green, ColorVision::Deuteranopia), normal / 2);
    // Tritanopes lose blue against green instead.
    const Color teal(0.1f, 0.6f, 0.55f), leaf(0.3f, 0.65f, 0.3f);
    EXPECT_LT(ColorVisionModel::difference(teal, leaf, ColorVision::Tritanopia),
              ColorVisionModel::difference(teal, leaf, ColorVision::Normal) / 2);
}

}  // namespace
