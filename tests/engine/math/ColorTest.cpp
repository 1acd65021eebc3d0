/*
 * Checks colours as floats and as bytes: conversion to and from HSV, rounding to Color32, the
 * tolerance of colorsEqual, and arithmetic with interpolation. Hue is a fraction of the full
 * circle, so a sixth is one step between neighbouring primary and secondary colours. Conversions
 * that may round are compared with near, while results that must be exact use plain equality.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "engine/math/Color32.h"

using engine::Color;
using engine::Color32;
using mathtest::near;

TEST(ColorTest, HsvToRgbKnownColours) {
    struct Case {
        float h, s, v;
        Color rgb;
    };
    // Take hue 0.25, saturation 0.5, value 0.8: the largest channel is 0.8 and the smallest 0.8 *
    // (1 - 0.5) = 0.4. The hue lies halfway from yellow to green, so red is halfway between them
    // at 0.6.
    const Case cases[] = {
        {0, 1, 1, Color::red()},
        {1.0f / 6, 1, 1, Color::yellow()},
        {1.0f / 3, 1, 1, Color::green()},
        {0.5f, 1, 1, Color::cyan()},
        {2.0f / 3, 1, 1, Color::blue()},
        {5.0f / 6, 1, 1, Color::magenta()},
        {0.7f, 0, 1, Color::white()},
        {0.2f, 0, 0.5f, Color::gray()},
        {0.4f, 1, 0, Color::black()},
        {0.25f, 0.5f, 0.8f, Color(0.6f, 0.8f, 0.4f)},
        {0.9f, 0.25f, 0.4f, Color(0.4f, 0.3f, 0.36f)},
    };
    for (const Case& c : cases) {
        // All these channels lie within 0 to 1, so clamping must make no difference.
        for (bool hdr : {true, false}) {
            EXPECT_TRUE(near(Color::hsvToRgb(c.h, c.s, c.v, hdr), c.rgb))
                << "hsv " << c.h << "," << c.s << "," << c.v << " hdr " << hdr;
        }
    }
}

TEST(ColorTest, HueAboveOneKeepsGoingRoundTheWheel) {
    struct Case {
        float h, sameAs;
    };
    // The whole turns are dropped by rounding down, so -0.25 becomes 0.75; cutting towards zero
    // would leave it negative.
    const Case cases[] = {
        {1.0f, 0.0f}, {1.25f, 0.25f}, {2.0f + 1.0f / 3, 1.0f / 3}, {3.9f, 0.9f}, {-0.25f, 0.75f}};
    for (const Case& c : cases) {
        EXPECT_TRUE(
            near(Color::hsvToRgb(c.h, 0.7f, 0.9f), Color::hsvToRgb(c.sameAs, 0.7f, 0.9f), 1e-4f))
            << "hue " << c.h;
    }
}

TEST(ColorTest, HdrKeepsChannelsBeyondOneAndClampingCutsThem) {
    struct Case {
        float h, s, v;
        Color hdr, clamped;
    };
    // Saturation 1.5 makes the smallest channel 1 * (1 - 1.5) = -0.5, which stays with hdr and
    // becomes 0 without it. In the last row only green, at 1.6, is cut.
    const Case cases[] = {
        {0, 1, 2, Color(2, 0, 0), Color(1, 0, 0)},
        {0, 0, 3, Color(3, 3, 3), Color(1, 1, 1)},
        {0, 1.5f, 1, Color(1, -0.5f, -0.5f), Color(1, 0, 0)},
        {1.0f / 3, 0.5f, 1.6f, Color(0.8f, 1.6f, 0.8f), Color(0.8f, 1, 0.8f)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(near(Color::hsvToRgb(c.h, c.s, c.v, true), c.hdr));
        EXPECT_TRUE(near(Color::hsvToRgb(c.h, c.s, c.v, false), c.clamped));
    }
}

TEST(ColorTest, RgbToHsvInvertsHsvToRgb) {
    // Every row has saturation and value above zero, as a grey or black would lose its hue on the
    // way.
    const float hsv[][3] = {
        {0, 1, 1}, {0.1f, 0.5f, 0.5f}, {0.45f, 0.9f, 0.3f}, {0.66f, 0.2f, 1}, {0.95f, 1, 0.75f}};
    for (const auto& in : hsv) {
        float h = -1, s = -1, v = -1;
        Color::rgbToHsv(Color::hsvToRgb(in[0], in[1], in[2]), h, s, v);
        EXPECT_NEAR(h, in[0], 1e-5f);
        EXPECT_NEAR(s, in[1], 1e-5f);
        EXPECT_NEAR(v, in[2], 1e-5f);
    }
    // A grey has no hue of its own; it must come back as 0. The -1 start values show up if an
    // output is not written.
    float h = -1, s = -1, v = -1;
    Color::rgbToHsv(Color::gray(), h, s, v);
    EXPECT_EQ(h, 0.0f);
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(v, 0.5f);
}

TEST(ColorTest, Color32ConversionsRound) {
    struct Case {
        float channel;
        uint8_t byte;
    };
    // Channels are clamped, scaled by 255 and rounded to the nearest: 0.5 gives 127.5 and so 128,
    // 0.998 gives 254.49 and so 254, 0.0019 gives 0.48 and so 0.
    const Case cases[] = {{0, 0},        {1, 255},    {0.5f, 128}, {0.2f, 51},
                          {0.998f, 254}, {1.5f, 255}, {-0.2f, 0},  {0.0019f, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Color32(Color(c.channel, 0, 0, 1)).r, c.byte) << c.channel;
        EXPECT_EQ(Color(0, 0, 0, c.channel).toColor32().a, c.byte) << c.channel;
    }
    Color32 bytes(255, 128, 0, 51);
    EXPECT_TRUE(near(bytes.toColor(), Color(1, 128 / 255.0f, 0, 0.2f)));
    // Going to floats and back must return the same bytes.
    EXPECT_EQ(Color32(bytes.toColor()), bytes);
}

TEST(ColorTest, ColorsEqualToleratesOnlyRoundingNoise) {
    Color c(0.3f, 0.6f, 0.9f, 1);
    EXPECT_TRUE(colorsEqual(c, c));
    // The squared differences add up to about 8e-12, under the limit of about 1e-10; the 1e-4 step
    // in the next check gives 1e-8, well over it.
    EXPECT_TRUE(colorsEqual(c, Color(0.3f + 2e-6f, 0.6f, 0.9f - 2e-6f, 1)));
    EXPECT_FALSE(colorsEqual(c, Color(0.3f + 1e-4f, 0.6f, 0.9f, 1)));
    EXPECT_FALSE(colorsEqual(c, c.withAlpha(0.999f)));
}

TEST(ColorTest, ColorsEqualOnlyBelowTheLimitInEveryChannel) {
    // 1e-5f squared is exactly the limit, 1e-10 as the float just under it: not below it.
    const float atLimit = 1e-5f, below = std::nextafter(atLimit, 0.0f);
    ASSERT_EQ(atLimit * atLimit, 9.9999994e-11f);
    for (float Color::*channel : {&Color::r, &Color::g, &Color::b, &Color::a}) {
        // Starting from zero makes the difference exactly the value set, with no rounding to blur
        // the limit.
        Color base(0, 0, 0, 0), other = base;
        other.*channel = below;
        EXPECT_TRUE(colorsEqual(base, other));
        other.*channel = atLimit;
        EXPECT_FALSE(colorsEqual(base, other));
        EXPECT_FALSE(colorsEqual(other, base));
    }
}

TEST(ColorTest, ArithmeticAndClampedLerp) {
    Color a(0.2f, 0.4f, 0.6f, 1), b(0.6f, 0.0f, 1.0f, 0);
    EXPECT_TRUE(near(lerp(a, b, 0.5f), Color(0.4f, 0.2f, 0.8f, 0.5f)));
    EXPECT_EQ(lerp(a, b, 2.0f), b);
    EXPECT_EQ(lerp(a, b, -1.0f), a);
    // Without the clamp, 2 goes as far again past b: red is 0.2 + 2 * 0.4 = 1.0 and alpha 1 - 2 =
    // -1.
    EXPECT_TRUE(near(lerpUnclamped(a, b, 2.0f), Color(1.0f, -0.4f, 1.4f, -1)));
    EXPECT_TRUE(near(a * Color::gray(), Color(0.1f, 0.2f, 0.3f, 1)));
    EXPECT_TRUE(near(a + b - b, a));
    // Scaling by a number takes alpha along, so it ends at 0.5.
    EXPECT_TRUE(near(a * 2.0f / 4.0f, Color(0.1f, 0.2f, 0.3f, 0.5f)));
    EXPECT_EQ(Color(1, 1, 1).a, 1.0f);
}
