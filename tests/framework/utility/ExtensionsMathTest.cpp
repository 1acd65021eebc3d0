// Remapping, interpolation and the small maths helpers of the utility kit, including every
// variant of the multi-way remap.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathTestUtil.h"
#include "framework/utility/Extensions.h"

namespace {

using engine::Color;
using engine::IVec3;
using engine::Mat4;
using engine::Vec2;
using engine::Vec3;
using framework::Extensions;
using framework::RemapType;
using mathtest::near;

// Expected value for a nonzero number divided by zero, and negated where the target range falls.
constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::nanf("");

// Equal values, or both NaN: the results of a division by zero are compared as they are.
::testing::AssertionResult same(float actual, float expected) {
    // NaN compares unequal even to itself, so it needs its own branch. Infinities of the same sign
    // pass the plain comparison, and so do 0 and -0.
    if (actual == expected || (std::isnan(actual) && std::isnan(expected))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

// ---- Remap and RemapNew ----

struct RemapCase {
    // The first five fields stand in the order in which Remap takes its arguments.
    float value, min1, max1, min2, max2, result;
};

// The results follow (value - min1) / (max1 - min1) * (max2 - min2) + min2. With the falling
// source range, (2.5 - 3) / (1 - 3) is 0.25, and a quarter of 0..10 is 2.5. With the falling
// target, 2 lies halfway from 1 to 3, so 10 + 0.5 * -20 gives 0.
const RemapCase kRemapCases[] = {
    {5, 0, 10, 0, 100, 50},
    {0, 0, 10, 0, 100, 0},
    {10, 0, 10, 0, 100, 100},
    {15, 0, 10, 0, 100, 150},   // not clamped above
    {-5, 0, 10, 0, 100, -50},   // nor below
    {2, 1, 3, 10, -10, 0},      // a falling target range
    {2.5f, 3, 1, 0, 10, 2.5f},  // a falling source range
    {7, 5, 9, 5, 9, 7},
    // Equal source ends: the division by zero's own result, carried through.
    {2, 1, 1, 0, 10, kInf},
    {0, 1, 1, 0, 10, -kInf},
    {2, 1, 1, 10, 0, -kInf},
    {1, 1, 1, 0, 10, kNaN},  // 0 / 0
    {2, 1, 1, 5, 5, kNaN},   // infinity times an empty target range
};

TEST(ExtensionsRemap, MapsOneRangeOntoTheOtherWithoutClamping) {
    for (const RemapCase& c : kRemapCases) {
        SCOPED_TRACE(::testing::Message() << c.value << " from " << c.min1 << ".." << c.max1
                                          << " onto " << c.min2 << ".." << c.max2);
        // Both functions run over the same table, so they must agree on the infinities and NaN as
        // well as on the ordinary rows.
        EXPECT_TRUE(same(Extensions::Remap(c.value, c.min1, c.max1, c.min2, c.max2), c.result));
        EXPECT_TRUE(same(Extensions::RemapNew(c.value, c.min1, c.max1, c.min2, c.max2), c.result));
    }
}

// ---- the multi-way Remap ----

enum End { Min1, Max1, Min2, Max2 };

// Source start A, source end B, target start C, target end D of each member, f1 first.
struct Order {
    // Each field holds an End, which serves both as an index into a four-element array of range
    // ends and as a bit position in the check of the table.
    End a, b, c, d;
};
// The position in the table is the member's numeric value, so the rows must stay in member order:
// row 0 describes f1 and row 23 describes f24. Moving a row would test a member against another
// member's mapping.
const Order kOrders[24] = {
    {Min1, Min2, Max1, Max2}, {Min1, Min2, Max2, Max1}, {Min1, Max1, Min2, Max2},
    {Min1, Max2, Min2, Max1}, {Min1, Max1, Max2, Min2}, {Min1, Max2, Max1, Min2},
    {Min2, Min1, Max1, Max2}, {Min2, Min1, Max2, Max1}, {Min2, Max1, Min1, Max2},
    {Min2, Max1, Max2, Min1}, {Min2, Max2, Min1, Max1}, {Min2, Max2, Max1, Min1},
    {Max1, Min1, Min2, Max2}, {Max1, Min1, Max2, Min2}, {Max1, Min2, Min1, Max2},
    {Max1, Min2, Max2, Min1}, {Max1, Max2, Min1, Min2}, {Max1, Max2, Min2, Min1},
    {Max2, Min1, Min2, Max1}, {Max2, Min1, Max1, Min2}, {Max2, Min2, Min1, Max1},
    {Max2, Min2, Max1, Min1}, {Max2, Max1, Min1, Min2}, {Max2, Max1, Min2, Min1},
};

// The ends are passed in the fixed order min1, max1, min2, max2, so the member alone decides which
// of them act as source and which as target. The array reference accepts exactly four floats.
float remapAs(int member, float value, const float (&ends)[4]) {
    return Extensions::Remap(static_cast<RemapType>(member), value, ends[Min1], ends[Max1],
                             ends[Min2], ends[Max2]);
}

// The tests below turn loop indices into members by a cast, which works only while f1 is 0 and the
// numbering has no gaps up to f24 at 23.
TEST(ExtensionsRemapType, MembersAreNumberedFromZero) {
    EXPECT_EQ(static_cast<int>(RemapType::f1), 0);
    EXPECT_EQ(static_cast<int>(RemapType::f3), 2);
    EXPECT_EQ(static_cast<int>(RemapType::f24), 23);
    EXPECT_EQ(sizeof(RemapType), 4u);
}

TEST(ExtensionsRemapType, TheTableHoldsEveryOrderingOnce) {
    for (int i = 0; i < 24; ++i) {
        const Order& o = kOrders[i];
        // Four different ends set the bits 1, 2, 4 and 8, which add up to 15. A repeated end would
        // leave one bit clear, so the row would not use all four.
        EXPECT_EQ((1 << o.a) | (1 << o.b) | (1 << o.c) | (1 << o.d), 0xF) << "f" << i + 1;
        // Comparing with the earlier rows is enough to cover each pair once. Since four ends have
        // 4! = 24 orderings, 24 valid rows without a repeat must be the complete set.
        for (int j = 0; j < i; ++j) {
            const Order& p = kOrders[j];
            EXPECT_FALSE(o.a == p.a && o.b == p.b && o.c == p.c && o.d == p.d)
                << "f" << i + 1 << " and f" << j + 1;
        }
    }
}

TEST(ExtensionsRemapType, EachMemberMapsItsSourceRangeOntoItsTarget) {
    // The gaps between these ends (2, 6, 14, 4, 12 and 8) all differ, so mixing up two ends shows
    // in the results. The midpoints are whole numbers, which lets the checks at the ends and the
    // middle compare exactly.
    const float ends[4] = {1, 3, 7, 15};
    for (int k = 0; k < 24; ++k) {
        SCOPED_TRACE("f" + std::to_string(k + 1));
        const Order& o = kOrders[k];
        // For f1 the row gives A = 1, B = 7, C = 3 and D = 15. The midpoint 4 must then map to 9,
        // and one step past B, 13, to 27.
        const float A = ends[o.a], B = ends[o.b], C = ends[o.c], D = ends[o.d];
        EXPECT_EQ(remapAs(k, A, ends), C);
        EXPECT_EQ(remapAs(k, B, ends), D);
        EXPECT_EQ(remapAs(k, (A + B) / 2, ends), (C + D) / 2);
        // Not clamped: a step past B goes as far past D.
        EXPECT_FLOAT_EQ(remapAs(k, B + (B - A), ends), D + (D - C));
        // 4.25 lies inside some source ranges and outside others, such as 1..3 and 7..15. For f1
        // it gives 3.25 / 6 * 12 + 3 = 9.5.
        EXPECT_FLOAT_EQ(remapAs(k, 4.25f, ends), (4.25f - A) / (B - A) * (D - C) + C);
    }
}

// Members that swap both the source and the target ends draw the same line; only the sign of
// the infinity from an empty source range tells them apart.
TEST(ExtensionsRemapType, AnEmptySourceRangeGivesTheDivisionByZerosResult) {
    for (int k = 0; k < 24; ++k) {
        SCOPED_TRACE("f" + std::to_string(k + 1));
        const Order& o = kOrders[k];
        float ends[4] = {1, 3, 7, 15};
        // Only the source end B is overwritten. C and D keep their values because a row uses each
        // end once, so the target range stays nonempty and its direction still decides the sign.
        ends[o.b] = ends[o.a];
        const float A = ends[o.a];
        // Just above A the quotient is 1 / 0, positive infinity, and multiplying by D - C gives it
        // the sign of the target range. f1 has 3..15 as target and rises; f2 has 15..3 and falls.
        const float rising = ends[o.d] > ends[o.c] ? kInf : -kInf;
        EXPECT_EQ(remapAs(k, A + 1, ends), rising);
        EXPECT_EQ(remapAs(k, A - 1, ends), -rising);
        // At A itself the quotient is 0 / 0, which is NaN whatever the target range.
        EXPECT_TRUE(std::isnan(remapAs(k, A, ends)));
    }
}

// The third row of the table is min1, max1, min2, max2, the argument order of the plain overload.
// The two must therefore agree on the whole case table, NaN rows included.
TEST(ExtensionsRemapType, F3IsThePlainRemap) {
    for (const RemapCase& c : kRemapCases) {
        EXPECT_TRUE(same(Extensions::Remap(RemapType::f3, c.value, c.min1, c.max1, c.min2, c.max2),
                         Extensions::Remap(c.value, c.min1, c.max1, c.min2, c.max2)))
            << c.value;
    }
}

TEST(ExtensionsRemapType, AValueOutsideTheMembersGivesMinusOneETen) {
    // 24 is the first number past f24, so it guards the upper edge of the check, and -1 guards the
    // lower one.
    for (int bad : {24, 25, -1, 1000, INT_MIN, INT_MAX}) {
        // Mapped in the plain order these arguments would give 11, so the marker value cannot be
        // mistaken for a real result here.
        EXPECT_EQ(Extensions::Remap(static_cast<RemapType>(bad), 2, 1, 3, 7, 15), -1e11f) << bad;
    }
    EXPECT_EQ(Extensions::kUnknownRemapType, -1e11f);
}

// ---- InverseLerp ----

struct VectorLerpCase {
    Vec3 a, b, value;
    float result;
};

// The expected result is dot(value - a, b - a) / dot(b - a, b - a), held to 0..1. From {1, 1, 1}
// to {3, 3, 3}, the value {3, 1, 2} gives 6 / 12 = 0.5. A segment shorter than 1e-5 gives 0 even
// when the value sits on its end.
TEST(ExtensionsInverseLerp, VectorsProjectOntoTheSegmentAndClamp) {
    const VectorLerpCase cases[] = {
        {{0, 0, 0}, {10, 0, 0}, {2.5f, 0, 0}, 0.25f},
        {{0, 0, 0}, {10, 0, 0}, {2.5f, 7, -3}, 0.25f},  // off the line: its projection
        {{0, 0, 0}, {10, 0, 0}, {-5, 0, 0}, 0},         // clamped below
        {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, 1},         // and above
        {{1, 1, 1}, {3, 3, 3}, {3, 1, 2}, 0.5f},
        {{4, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0.75f},      // a falling segment
        {{1, 2, 3}, {1, 2, 3}, {5, 5, 5}, 0},          // no segment
        {{0, 0, 0}, {9e-6f, 0, 0}, {9e-6f, 0, 0}, 0},  // the same position within the tolerance
        {{0, 0, 0}, {1e-5f, 0, 0}, {1e-5f, 0, 0}, 1},  // exactly at the limit is a segment
        {{0, 0, 0}, {0, 0, 1e-5f}, {0, 0, 5e-6f}, 0.5f},
    };
    for (const VectorLerpCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.a) + " -> " + ::testing::PrintToString(c.b) +
                     " at " + ::testing::PrintToString(c.value));
        EXPECT_NEAR(Extensions::InverseLerp(c.a, c.b, c.value), c.result, 1e-6f);
    }
}

struct ColorLerpCase {
    Color a, b, value;
    float result;
};

// Alpha counts as a fourth axis. From {0, 0, 0, 1} to {1, 0, 0, 0}, the value {1, 0, 0, 1} has
// covered red but not alpha, so the result is 1 / 2. Where both ends share the same alpha, the
// value's own alpha has no effect, as in the second row.
TEST(ExtensionsInverseLerp, ColoursUseAllFourChannels) {
    const ColorLerpCase cases[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 0.25f}, 0.25f},  // alpha alone is a segment
        {{0, 0, 0, 1}, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 0}, 0.5f},
        {{0, 0, 0, 1}, {1, 1, 1, 1}, {2, 2, 2, 1}, 1},
        {{0, 0, 0, 1}, {1, 1, 1, 1}, {-1, 0, 0, 1}, 0},
        {{0, 0, 0, 1}, {1, 0, 0, 0}, {1, 0, 0, 1}, 0.5f},
        {{0.2f, 0.4f, 0.6f, 1}, {0.2f, 0.4f, 0.6f, 1}, {1, 1, 1, 1}, 0},
        {{0, 0, 0, 0}, {0, 9e-6f, 0, 0}, {0, 9e-6f, 0, 0}, 0},  // the same colour within tolerance
        {{0, 0, 0, 0}, {0, 0, 0, 1e-5f}, {0, 0, 0, 1e-5f}, 1},
    };
    for (const ColorLerpCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.a) + " -> " + ::testing::PrintToString(c.b) +
                     " at " + ::testing::PrintToString(c.value));
        EXPECT_NEAR(Extensions::InverseLerp(c.a, c.b, c.value), c.result, 1e-6f);
    }
}

// ---- easing and matrix blends ----

TEST(ExtensionsEase, CubicInAndOutUnclamped) {
    struct Case {
        float t, in, out;
    };
    // The expected values are t^3 for easing in and 1 - (1 - t)^3 for easing out. At t = 0.25 the
    // second is 1 - 0.421875 = 0.578125, and at t = -1 it is 1 - 8 = -7, which a clamped version
    // would not reach.
    const Case cases[] = {
        {0, 0, 0},    {0.25f, 0.015625f, 0.578125f}, {0.5f, 0.125f, 0.875f}, {1, 1, 1}, {2, 8, 2},
        {-1, -1, -7},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Extensions::EaseIn(c.t), c.in) << c.t;
        EXPECT_FLOAT_EQ(Extensions::EaseOut(c.t), c.out) << c.t;
    }
}

TEST(ExtensionsMatrixLerp, BlendsEveryElementWithTClamped) {
    float fromValues[16], toValues[16];
    for (int i = 0; i < 16; ++i) {
        fromValues[i] = static_cast<float>(i);
        // The target changes by a different amount at each element, so a swapped or skipped
        // element shows up. Element 4 goes from 4 to -8 and stands at 1 when t is 0.25.
        toValues[i] = static_cast<float>(40 - 3 * i * i);
    }
    const Mat4 from = Mat4::fromColumnMajor(fromValues), to = Mat4::fromColumnMajor(toValues);
    struct Case {
        // `t` is what the call receives and `applied` is the factor left after clamping to 0..1,
        // so -1 must return the first matrix and 3 the second.
        float t, applied;
    };
    for (const Case c : {Case{0.25f, 0.25f}, Case{0, 0}, Case{1, 1}, Case{-1, 0}, Case{3, 1}}) {
        const Mat4 m = Extensions::MatrixLerp(from, to, c.t);
        for (int i = 0; i < 16; ++i) {
            EXPECT_FLOAT_EQ(m.m[i], fromValues[i] + (toValues[i] - fromValues[i]) * c.applied)
                << "t " << c.t << ", element " << i;
        }
    }
}

// ---- angles and divisors ----

TEST(ExtensionsClamp0360, WrapsIntoOneTurn) {
    struct Case {
        float angle, result;
    };
    // The -1e-6 row guards a rounding trap: adding 360 to it gives exactly 360 in float, which
    // lies outside the turn, so 0 is expected. The row after it checks that the largest float
    // below 360 is left alone.
    const Case cases[] = {
        {370, 10},   {360, 0}, {-10, 350},        {-360, 0},   {359.5f, 359.5f},
        {720, 0},    {0, 0},   {-720, 0},         {10, 10},    {-0.5f, 359.5f},
        {-370, 350}, {725, 5}, {1080.25f, 0.25f}, {-1e-6f, 0}, {359.99997f, 359.99997f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Extensions::Clamp0360(c.angle), c.result) << c.angle;
    }
}

TEST(ExtensionsClamp0360, EveryResultLiesInOneTurnAndKeepsTheDirection) {
    // The range covers about eleven turns on both sides of zero, and the uneven step makes the
    // angles fall at many different places within a turn.
    for (float angle = -2000.0f; angle < 2000.0f; angle += 0.37f) {
        const float r = Extensions::Clamp0360(angle);
        ASSERT_GE(r, 0.0f) << angle;
        ASSERT_LT(r, 360.0f) << angle;
        // The range checks alone would accept any constant in 0..360, so the result must also
        // point the same way as the input.
        ASSERT_TRUE(mathtest::sameAngle(r, angle)) << angle;
    }
    EXPECT_TRUE(std::isnan(Extensions::Clamp0360(kNaN)));  // no crash, no made-up angle
}

// The search as it reads: count down from the smaller argument.
int gcdByDownwardSearch(int a, int b) {
    // If the smaller argument is below 2 the loop does not run and the answer is 1, which is how
    // zero and negative arguments end. For 12 and 18 the count goes down from 12 and stops at 6,
    // the first number that divides both.
    for (int n = a < b ? a : b; n >= 2; --n) {
        if (a % n == 0 && b % n == 0) {
            return n;
        }
    }
    return 1;
}

TEST(ExtensionsGCD, TheLargestCommonDivisorFromTwoUp) {
    struct Case {
        int a, b, result;
    };
    // These results differ from the usual mathematical gcd at the edges: 0 and 5 give 1 rather
    // than 5, and -6 and -9 give 1 rather than 3. The INT_MAX and INT_MIN rows cover the limits of
    // int, and 2^30 with 3 * 2^20 gives the large common divisor 2^20.
    const Case cases[] = {
        {12, 18, 6},
        {7, 7, 7},
        {0, 5, 1},
        {5, 0, 1},
        {1, 1, 1},
        {9, 6, 3},
        {-4, 8, 1},
        {8, -4, 1},
        {-6, -9, 1},
        {2, 3, 1},
        {2, 2, 2},
        {17, 51, 17},
        {51, 17, 17},
        {100, 75, 25},
        {1, 1000, 1},
        {INT_MAX, INT_MAX, INT_MAX},
        {INT_MAX, INT_MAX - 1, 1},
        {INT_MIN, 4, 1},
        {1 << 30, 3 << 20, 1 << 20},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Extensions::GCD(c.a, c.b), c.result) << c.a << ", " << c.b;
    }
}

TEST(ExtensionsGCD, AgreesWithTheDownwardSearchOnSmallArguments) {
    // Starting at -3 takes both arguments through negative numbers, 0 and 1, where the downward
    // search falls through to 1.
    for (int a = -3; a <= 90; ++a) {
        for (int b = -3; b <= 90; ++b) {
            ASSERT_EQ(Extensions::GCD(a, b), gcdByDownwardSearch(a, b)) << a << ", " << b;
        }
    }
}

// ---- vectors and rotations ----

TEST(ExtensionsVectors, DistanceIsEuclidean) {
    // 9 + 16 + 144 = 169, whose root is 13. The next line swaps the points and expects the same
    // distance.
    EXPECT_FLOAT_EQ(Extensions::Distance({0, 0, 0}, {3, 4, 12}), 13);
    EXPECT_FLOAT_EQ(Extensions::Distance({3, 4, 12}, {0, 0, 0}), 13);
    EXPECT_FLOAT_EQ(Extensions::Distance({-1, 2, -3}, {-1, 2, -3}), 0);
    EXPECT_FLOAT_EQ(Extensions::Distance({-1, -1, -1}, {1, 1, 1}), std::sqrt(12.0f));
}

TEST(ExtensionsVectors, RotateTurnsCounterClockwise) {
    struct Case {
        Vec2 v;
        float degrees;
        Vec2 result;
    };
    const float h = std::sqrt(0.5f);
    // Positive degrees turn x toward y. The 450 degree row is one full turn plus 90, so {1, 1}
    // ends at {-1, 1}.
    const Case cases[] = {
        {{1, 0}, 90, {0, 1}},    {{0, 1}, 90, {-1, 0}},  {{1, 0}, -90, {0, -1}},
        {{2, 1}, 180, {-2, -1}}, {{1, 0}, 45, {h, h}},   {{3, 4}, 360, {3, 4}},
        {{3, 4}, 0, {3, 4}},     {{1, 1}, 450, {-1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(near(Extensions::Rotate(c.v, c.degrees), c.result, 1e-5f)) << c.degrees;
    }
}

TEST(ExtensionsVectors, ToQuaternionTurnsAboutZThenXThenY) {
    struct Case {
        Vec3 euler, input, result;
    };
    // The mixed rows give a different answer if the order changes. For {90, 90, 0}, x first takes
    // forward to down and y leaves it there, while y first would end at right. For {0, 90, 90}, z
    // takes up to left and y takes left to forward.
    const Case cases[] = {
        {{0, 90, 0}, Vec3::forward(), Vec3::right()},
        {{90, 0, 0}, Vec3::forward(), Vec3::down()},
        {{0, 0, 90}, Vec3::right(), Vec3::up()},
        {{90, 90, 0}, Vec3::forward(), Vec3::down()},  // x before y
        {{0, 90, 90}, Vec3::up(), Vec3::forward()},    // z before y
        {{90, 0, 90}, Vec3::up(), Vec3::left()},       // z before x
        {{0, 0, 0}, Vec3(1, 2, 3), Vec3(1, 2, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.euler));
        EXPECT_TRUE(near(Extensions::ToQuaternion(c.euler) * c.input, c.result, 1e-5f));
    }
    // The angles read back as they were given.
    EXPECT_TRUE(
        near(Extensions::ToQuaternion({30, 45, 60}).eulerAngles(), Vec3(30, 45, 60), 1e-3f));
}

TEST(ExtensionsVectors, XZFormationFillsRowsOfTheGivenLength) {
    engine::Engine e;
    const engine::Transform& t = engine::GameObject::create("Formation")->transform();
    struct Case {
        int current, column;
        float offset;
        Vec3 result;
    };
    // x is the remainder of current / column and z is the quotient, each times the offset. Index 7
    // in rows of 3 has remainder 1 and quotient 2, so an offset of 2 gives {2, 0, 4}.
    const Case cases[] = {
        {7, 3, 2, {2, 0, 4}},       {0, 3, 2, {0, 0, 0}}, {2, 3, 1.5f, {3, 0, 0}},
        {3, 3, 1.5f, {0, 0, 1.5f}}, {4, 1, 2, {0, 0, 8}}, {5, 10, -1, {-5, 0, 0}},
        {-1, 3, 2, {-2, 0, 0}},  // remainder and quotient truncate toward zero
        {-4, 3, 1, {-1, 0, -1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Extensions::XZFormation(t, c.current, c.column, c.offset), c.result)
            << c.current << " in rows of " << c.column;
    }
    // A column count of zero or less must be refused before any division. Zero would divide by
    // zero, and INT_MIN / -1 would overflow int.
    for (int column : {0, -1, -3, INT_MIN}) {
        EXPECT_THROW(Extensions::XZFormation(t, INT_MIN, column, 1), std::invalid_argument)
            << column;
    }
}

TEST(ExtensionsVectors, ProjectionsAndIntegerConversion) {
    EXPECT_EQ(Extensions::ToV2({1.5f, -2, 3}), Vec2(1.5f, -2));
    EXPECT_EQ(Extensions::Flat({1.5f, -2, 3}), Vec3(1.5f, 0, 3));
    struct Case {
        Vec3 v;
        IVec3 result;
    };
    // Fractions are cut toward zero, so -1.9 becomes -1 and not -2. Converting a NaN or a float
    // beyond the range of int is undefined in C++, so the last two rows require defined results
    // for them.
    const Case cases[] = {
        {{1.9f, -1.9f, -0.5f}, {1, -1, 0}},
        {{2, -2, 1e-7f}, {2, -2, 0}},
        {{3e9f, -3e9f, kNaN}, {INT_MAX, INT_MIN, 0}},  // held at the limits, NaN as 0
        {{kInf, -kInf, 16777216}, {INT_MAX, INT_MIN, 16777216}},
    };
    for (const Case& c : cases) {
        const IVec3 r = Extensions::ToVector3Int(c.v);
        EXPECT_TRUE(r == c.result) << r.x << ", " << r.y << ", " << r.z;
    }
}

}  // namespace
