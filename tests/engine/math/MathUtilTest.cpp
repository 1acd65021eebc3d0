/*
 * Pins down the scalar helpers of MathUtil: damped motion, angle arithmetic, wrapping,
 * interpolation and clamping. The smoothDamp tests simulate frames in a loop, feeding the returned
 * position and the same velocity variable into the next call, and check every step as well as the
 * end, because an overshoot could have settled again by the last frame. The remaining tests
 * compare single calls with worked values, using exact equality where a clamp or a limit should
 * return an end value itself.
 */
#include "engine/math/MathUtil.h"

#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"

using engine::MathUtil;
using engine::Vec3;
using mathtest::near;

TEST(MathUtilTest, SmoothDampConvergesWithoutOvershoot) {
    const float smoothTimes[] = {0.1f, 0.3f, 1.0f};
    const float frameTimes[] = {1.0f / 120, 1.0f / 60, 1.0f / 30, 0.25f};
    // Pairs each smooth time with each frame time, from many small steps (1.0 s at 120 fps) to a
    // frame longer than the smooth time (0.1 s at 0.25 s).
    for (float smoothTime : smoothTimes) {
        for (float dt : frameTimes) {
            float x = 0, v = 0, previous = 0;
            const float target = 10;
            // Four smooth times rounded up to whole frames: 0.1 s with 0.25 s frames gives
            // ceil(1.6) = 2 steps.
            const int frames = static_cast<int>(std::ceil(4 * smoothTime / dt));
            for (int frame = 0; frame < frames; ++frame) {
                // v is declared outside the frame loop so that the speed can carry over from one
                // frame to the next.
                x = MathUtil::smoothDamp(x, target, v, smoothTime, MathUtil::kInfinity, dt);
                ASSERT_LE(x, target) << "smoothTime " << smoothTime << " dt " << dt;
                // Together with the check above this makes the approach monotonic: neither past
                // the target nor back towards the start.
                ASSERT_GE(x, previous) << "smoothTime " << smoothTime << " dt " << dt;
                previous = x;
            }
            // Within 1% of the way after four smooth times.
            EXPECT_GT(x, 9.9f) << "smoothTime " << smoothTime << " dt " << dt;
        }
    }
}

TEST(MathUtilTest, SmoothDampStaysStableForFramesLongerThanTheSmoothTime) {
    // A hitch of several smooth times in one frame must not fling the value past the target.
    float x = 0, v = 0, previous = 0;
    for (int i = 0; i < 10; ++i) {
        // One frame of 2 s is more than six smooth times of 0.3 s.
        x = MathUtil::smoothDamp(x, 10, v, 0.3f, MathUtil::kInfinity, 2.0f);
        ASSERT_LE(x, 10.0f);
        ASSERT_GE(x, previous);
        previous = x;
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);
}

TEST(MathUtilTest, SmoothDampFromAboveAndWithCarriedVelocity) {
    // Coming down, and with a velocity pointing away from the target: it turns round and
    // still never passes the target.
    float x = 5, v = 20;
    // 240 frames are 4 s, or twenty smooth times. Only the lower bound is checked, since the
    // upward velocity may first carry x above its start.
    for (int i = 0; i < 240; ++i) {
        x = MathUtil::smoothDamp(x, -3, v, 0.2f, MathUtil::kInfinity, 1.0f / 60);
        ASSERT_GE(x, -3.0f);
    }
    EXPECT_NEAR(x, -3.0f, 0.01f);
}

TEST(MathUtilTest, SmoothDampRespectsMaxSpeed) {
    float x = 0, v = 0;
    const float dt = 1.0f / 60, maxSpeed = 2;
    for (int i = 0; i < 120; ++i) {
        float before = x;
        x = MathUtil::smoothDamp(x, 100, v, 0.5f, maxSpeed, dt);
        // At 2 units/s a frame of 1/60 s allows a step of about 0.0333; the factor 1.001 leaves
        // room for float rounding.
        ASSERT_LE(x - before, maxSpeed * dt * 1.001f);
    }
    EXPECT_GT(x, 2.0f);  // two seconds at up to 2 units/s, most of it at full speed
    EXPECT_LE(x, 4.0f);
}

TEST(MathUtilTest, SmoothDampVectorConvergesWithoutOvershoot) {
    const Vec3 target(3, -4, 12);
    Vec3 x, v;
    float previousDistance = distance(x, target);
    for (int i = 0; i < 4 * 30; ++i) {  // four smooth times at 60 fps
        x = MathUtil::smoothDamp(x, target, v, 0.5f, MathUtil::kInfinity, 1.0f / 60);
        float d = distance(x, target);
        // A shrinking distance alone would miss an overshoot that lands nearer on the far side, so
        // the sign of the dot product is checked too.
        ASSERT_LE(d, previousDistance);
        ASSERT_GE(dot(target - Vec3(), target - x), 0.0f);  // still on the near side
        previousDistance = d;
    }
    // The target is 13 units from the origin, so this allows 0.13.
    EXPECT_LT(distance(x, target), 0.01f * length(target));
    // Nothing moves without time passing.
    Vec3 still = MathUtil::smoothDamp(x, target, v, 0.5f, MathUtil::kInfinity, 0.0f);
    EXPECT_EQ(still, x);
}

TEST(MathUtilTest, AngleHelpers) {
    struct Case {
        float current, target, delta;
    };
    // The delta is the short way from current to target: 0 to 270 is -90 and 350 to 10 is +20.
    // Whole turns drop out (720 to 30 is 30), and an exact half turn reports +180, not -180.
    const Case cases[] = {{0, 90, 90},   {0, 270, -90}, {350, 10, 20}, {10, 350, -20},
                          {0, 180, 180}, {720, 30, 30}, {-30, 30, 60}, {45, 45, 0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(MathUtil::deltaAngle(c.current, c.target), c.delta, 1e-4f)
            << c.current << " -> " << c.target;
    }
    EXPECT_NEAR(MathUtil::moveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
    // The gap is 20 degrees, so a step of 50 lands on the target as it was given, 10 and not 370.
    // The lerp below is not wrapped either: 350 plus half of 20 stays 360.
    EXPECT_EQ(MathUtil::moveTowardsAngle(350, 10, 50), 10.0f);
    EXPECT_NEAR(MathUtil::lerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
}

TEST(MathUtilTest, RepeatAndPingPong) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // repeat wraps into the range, so -0.25 with length 1 becomes 0.75. pingPong runs back down
    // instead: 1.5 gives 0.5, and 3 sits at the top, giving 1. With length 2 a full up and down
    // takes 4, so 5.5 is like 1.5.
    const Case cases[] = {{0.5f, 1, 0.5f, 0.5f}, {1.5f, 1, 0.5f, 0.5f},     {2.5f, 1, 0.5f, 0.5f},
                          {3, 1, 0, 1},          {-0.25f, 1, 0.75f, 0.25f}, {5.5f, 2, 1.5f, 1.5f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(MathUtil::repeat(c.t, c.length), c.repeat, 1e-5f) << c.t;
        EXPECT_NEAR(MathUtil::pingPong(c.t, c.length), c.pingPong, 1e-5f) << c.t;
    }
    EXPECT_EQ(MathUtil::repeat(3, 0), 0.0f);  // empty range: safe answer, not NaN
}

TEST(MathUtilTest, InterpolationAndClamping) {
    // Equal ends would divide by zero; the answer is fixed at 0. Reversed ends work below: (2.5 -
    // 10) / (0 - 10) = 0.75.
    EXPECT_EQ(MathUtil::inverseLerp(2, 2, 5), 0.0f);
    EXPECT_EQ(MathUtil::inverseLerp(0, 10, 5), 0.5f);
    EXPECT_EQ(MathUtil::inverseLerp(0, 10, 15), 1.0f);
    EXPECT_EQ(MathUtil::inverseLerp(10, 0, 2.5f), 0.75f);
    EXPECT_EQ(MathUtil::lerp(0, 10, 1.5f), 10.0f);
    EXPECT_EQ(MathUtil::lerpUnclamped(0, 10, 1.5f), 15.0f);
    EXPECT_EQ(MathUtil::clamp(5, 0, 3), 3);
    EXPECT_EQ(MathUtil::clamp(-1.5f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(MathUtil::clamp01(0.25f), 0.25f);
    EXPECT_EQ(MathUtil::smoothStep(2, 4, 0.5f), 3.0f);
    EXPECT_EQ(MathUtil::smoothStep(2, 4, -1), 2.0f);
    EXPECT_EQ(MathUtil::smoothStep(2, 4, 7), 4.0f);
    EXPECT_LT(MathUtil::smoothStep(0, 1, 0.1f), 0.1f);  // eases in
    EXPECT_EQ(MathUtil::moveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(MathUtil::moveTowards(0, 10, 30), 10.0f);
    EXPECT_EQ(MathUtil::moveTowards(5, -5, 2), 3.0f);
    // Zero counts as positive, so sign gives 1 here and not 0.
    EXPECT_EQ(MathUtil::sign(0), 1.0f);
    EXPECT_EQ(MathUtil::sign(-0.1f), -1.0f);
    EXPECT_TRUE(MathUtil::approximately(1.0f, 1.0f + 1e-7f));
    // The tolerance grows with the values: 0.5 apart passes at a million, while 0.001 apart fails
    // at 1.
    EXPECT_TRUE(MathUtil::approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(MathUtil::approximately(1.0f, 1.001f));
    EXPECT_NEAR(90 * MathUtil::kDeg2Rad, MathUtil::kPi / 2, 1e-7f);
    EXPECT_NEAR(MathUtil::kPi * MathUtil::kRad2Deg, 180.0f, 1e-4f);
}
