/*
 * Covers the float vectors of two, three and four components and the integer vector, through their
 * operators, free functions and conversions. Unqualified calls such as dot or lerp are found in
 * namespace engine by argument-dependent lookup. Exact equality is used where the arithmetic has
 * no rounding to hide, near where a square root or division comes in. The tests also fix how
 * degenerate input behaves, such as normalizing a tiny vector or measuring an angle to a zero one.
 */
#include "engine/math/Vec3.h"

#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "engine/math/IVec3.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec4.h"

using engine::IVec3;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using mathtest::near;

TEST(VecTest, TinyVectorsNormalizeToZero) {
    struct Case {
        Vec3 in;
        Vec3 out;
    };
    // The cut-off goes by length, not by component, and lies between 8.7e-6 and 2e-5: below it the
    // result is zero instead of a direction made of noise.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{1e-6f, 0, 0}, {0, 0, 0}},
        {{5e-6f, -5e-6f, 5e-6f}, {0, 0, 0}},  // length 8.7e-6
        {{2e-5f, 0, 0}, {1, 0, 0}},
        {{0, -3, 4}, {0, -0.6f, 0.8f}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(near(normalized(c.in), c.out));
        // The free function and the member must agree, so every row runs through both.
        EXPECT_TRUE(near(c.in.normalized(), c.out));
    }
    EXPECT_EQ(normalized(Vec2(1e-6f, 1e-6f)), Vec2());
    EXPECT_EQ(normalized(Vec4(0, 1e-6f, 0, 0)), Vec4());
    EXPECT_TRUE(near(normalized(Vec2(3, 4)), Vec2(0.6f, 0.8f)));
    EXPECT_TRUE(near(normalized(Vec4(0, 0, 0, 2)), Vec4(0, 0, 0, 1)));
}

TEST(VecTest, AxesAndCrossFollowTheWorldLayout) {
    // Right, up and forward follow one another in a cycle: the cross product of two neighbours in
    // that order gives the third, with a plus sign.
    EXPECT_EQ(cross(Vec3::right(), Vec3::up()), Vec3::forward());
    EXPECT_EQ(cross(Vec3::up(), Vec3::forward()), Vec3::right());
    EXPECT_EQ(cross(Vec3::forward(), Vec3::right()), Vec3::up());
    EXPECT_EQ(-Vec3::forward(), Vec3::back());
    EXPECT_EQ(-Vec3::up(), Vec3::down());
    EXPECT_EQ(-Vec3::right(), Vec3::left());
    EXPECT_EQ(dot(Vec3(1, 2, 3), Vec3(4, -5, 6)), 12.0f);
}

TEST(VecTest, AngleBetweenVectors) {
    struct Case {
        Vec3 a, b;
        float degrees;
    };
    // The fifth row is 1e-4 radians, or 0.0057296 degrees. Its cosine rounds to 1 in float, so an
    // arc cosine would give 0 and miss the tolerance. A zero vector reports 0 degrees.
    const Case cases[] = {
        {Vec3::right(), Vec3::up(), 90},
        {Vec3::right(), Vec3::left(), 180},
        {Vec3::right(), Vec3::right() * 7, 0},
        {Vec3(1, 0, 0), Vec3(1, 1, 0), 45},
        {Vec3(1, 0, 0), Vec3(1, 1e-4f, 0), 0.0057296f},
        {Vec3(), Vec3::up(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(angle(c.a, c.b), c.degrees, 1e-4f);
    }
    EXPECT_NEAR(angle(Vec2(1, 0), Vec2(-1, 1)), 135.0f, 1e-4f);
    // A positive turn about up carries forward to right.
    EXPECT_NEAR(signedAngle(Vec3::forward(), Vec3::right(), Vec3::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(signedAngle(Vec3::forward(), Vec3::left(), Vec3::up()), -90.0f, 1e-4f);
}

TEST(VecTest, ProjectionAndReflection) {
    // The normal need not be unit length: up * 2 still removes just the y part. A zero normal
    // removes nothing.
    EXPECT_TRUE(near(projectOnPlane(Vec3(3, 4, 5), Vec3::up() * 2), Vec3(3, 0, 5)));
    EXPECT_TRUE(near(projectOnPlane(Vec3(3, 4, 5), Vec3()), Vec3(3, 4, 5)));
    // The result depends on the line, not on the sign or length of the vector that gives it.
    EXPECT_TRUE(near(project(Vec3(3, 4, 5), Vec3(0, 0, -2)), Vec3(0, 0, 5)));
    EXPECT_TRUE(near(reflect(Vec3(1, -1, 0), Vec3::up()), Vec3(1, 1, 0)));
    EXPECT_TRUE(near(reflect(Vec2(2, 3), Vec2::right()), Vec2(-2, 3)));
}

TEST(VecTest, InterpolationAndMovement) {
    Vec3 a(0, 0, 0), b(10, -20, 4);
    EXPECT_EQ(lerp(a, b, 0.5f), Vec3(5, -10, 2));
    EXPECT_EQ(lerp(a, b, 1.5f), b);
    EXPECT_EQ(lerp(a, b, -1.0f), a);
    EXPECT_EQ(lerpUnclamped(a, b, 1.5f), Vec3(15, -30, 6));
    EXPECT_TRUE(near(moveTowards(Vec3(), Vec3(0, 0, 10), 3), Vec3(0, 0, 3)));
    EXPECT_EQ(moveTowards(Vec3(), Vec3(0, 0, 10), 30), Vec3(0, 0, 10));
    // The points are 5 apart, so a step of 2.5 covers half of (3, 4).
    EXPECT_TRUE(near(moveTowards(Vec2(1, 1), Vec2(4, 5), 2.5f), Vec2(2.5f, 3)));
    EXPECT_EQ(distance(Vec3(1, 1, 1), Vec3(1, 4, 5)), 5.0f);
    EXPECT_EQ(Vec3(3, 4, 12).length(), 13.0f);
    EXPECT_EQ(sqrLength(Vec3(3, 4, 12)), 169.0f);
}

TEST(VecTest, ComponentWiseOperators) {
    Vec3 v(1, 2, 3);
    EXPECT_EQ(v * Vec3(2, 3, 4), Vec3(2, 6, 12));
    EXPECT_EQ(scale(v, Vec3(2, 3, 4)), Vec3(2, 6, 12));
    EXPECT_EQ(Vec3(2, 6, 12) / Vec3(2, 3, 4), v);
    EXPECT_EQ(2.0f * v, v * 2.0f);
    EXPECT_EQ(v / 2.0f, Vec3(0.5f, 1, 1.5f));
    EXPECT_EQ(min(Vec3(1, 5, -2), Vec3(3, 0, -1)), Vec3(1, 0, -2));
    EXPECT_EQ(max(Vec3(1, 5, -2), Vec3(3, 0, -1)), Vec3(3, 5, -1));

    // Worked through: (1, 2, 3) becomes (2, 3, 4), (4, 6, 8), (4, 6, 0) and at last (1, 3, 0).
    Vec3 w = v;
    w += Vec3(1, 1, 1);
    w *= 2.0f;
    w -= Vec3(0, 0, 8);
    w /= Vec3(4, 2, 1);
    EXPECT_EQ(w, Vec3(1, 3, 0));
    // Writing by index must reach the named component, and v must keep its values because w is a
    // copy.
    w[2] = 9;
    EXPECT_EQ(w[0], 1.0f);
    EXPECT_EQ(w.z, 9.0f);
    EXPECT_NE(w, v);

    Vec4 h(1, 2, 3, 4);
    h[3] = 0;
    // A Vec4 made from a Vec3 alone gets w = 0, which is why h matches once its last component is
    // cleared.
    EXPECT_EQ(h, Vec4(Vec3(1, 2, 3)));
    EXPECT_EQ(dot(h, Vec4(1, 1, 1, 5)), 6.0f);
}

TEST(VecTest, ConversionsBetweenSizes) {
    EXPECT_EQ(Vec3(Vec2(1, 2)), Vec3(1, 2, 0));
    EXPECT_EQ(Vec3(Vec2(1, 2), 5), Vec3(1, 2, 5));
    EXPECT_EQ(Vec3(1, 2, 3).xy(), Vec2(1, 2));
    EXPECT_EQ(Vec4(Vec3(1, 2, 3), 1), Vec4(1, 2, 3, 1));
    EXPECT_EQ(Vec4(1, 2, 3, 4).xyz(), Vec3(1, 2, 3));
    EXPECT_EQ(IVec3(1, -2, 3).toVec3(), Vec3(1, -2, 3));
}

TEST(VecTest, IntegerVectors) {
    IVec3 a(1, 2, 3), b(4, -5, 6);
    EXPECT_EQ(a + b, IVec3(5, -3, 9));
    EXPECT_EQ(b - a, IVec3(3, -7, 3));
    EXPECT_EQ(a * 3, IVec3(3, 6, 9));
    // Integer division cuts toward zero, so -7 / 2 is -3 and not -4.
    EXPECT_EQ(IVec3(7, -7, 8) / 2, IVec3(3, -3, 4));
    EXPECT_EQ(min(a, b), IVec3(1, -5, 3));
    EXPECT_EQ(a[1], 2);
    EXPECT_NE(a, b);
}

TEST(VecTest, ApproxEqualUsesDistance) {
    EXPECT_TRUE(approxEqual(Vec3(1, 2, 3), Vec3(1, 2, 3.000001f)));
    EXPECT_FALSE(approxEqual(Vec3(1, 2, 3), Vec3(1, 2, 3.01f)));
    EXPECT_TRUE(approxEqual(Vec3(1, 2, 3), Vec3(1, 2, 3.01f), 0.02f));
    EXPECT_TRUE(approxEqual(Vec2(0, 0), Vec2(3e-6f, 4e-6f), 6e-6f));  // distance 5e-6
    // Each component is within 4e-6, yet the distance is 5e-6, so a per-axis comparison would
    // wrongly pass here.
    EXPECT_FALSE(approxEqual(Vec2(0, 0), Vec2(3e-6f, 4e-6f), 4e-6f));
    EXPECT_FALSE(approxEqual(Vec4(0, 0, 0, 0), Vec4(0, 0, 0, 1e-3f)));
}

TEST(VecTest, VectorsEqualOnlyBelowTheLimitOnEveryAxis) {
    // 1e-5f squared is exactly the limit, 1e-10 as the float just under it: not below it.
    const float atLimit = 1e-5f, below = std::nextafter(atLimit, 0.0f);
    // Asserted first because the rows below mean nothing if the square does not land exactly on
    // the limit.
    ASSERT_EQ(atLimit * atLimit, engine::kSameVectorLimit);
    // A pointer to member lets the same checks run with the offset on one axis at a time.
    for (float Vec3::*axis : {&Vec3::x, &Vec3::y, &Vec3::z}) {
        const Vec3 base(0, 0, 0);
        Vec3 other = base;
        other.*axis = below;
        EXPECT_TRUE(vectorsEqual(base, other));
        other.*axis = atLimit;
        EXPECT_FALSE(vectorsEqual(base, other));
        // The order of the arguments must not matter.
        EXPECT_FALSE(vectorsEqual(other, base));
        EXPECT_TRUE(approxEqual(base, other));  // the looser check lets it pass
    }
}
