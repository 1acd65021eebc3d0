/*
 * Fixes the rotation conventions of Quat and checks that its operations agree with them. The first
 * tests settle which way each Euler angle turns and in which order the three apply; the read-back
 * tests then go from angles to a quaternion and back. Later ones cover axis-angle, products, look
 * rotations, interpolation and the angle between rotations. Results are mostly compared as
 * rotations or by the vectors they turn, because a quaternion and its negation mean the same turn
 * and one rotation can have several Euler triples.
 */
#include "engine/math/Quat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MathTestUtil.h"

using engine::Quat;
using engine::Vec3;
using mathtest::near;
using mathtest::sameAngle;
using mathtest::sameRotation;

TEST(QuatTest, EulerConventionFacts) {
    // Positive y turns forward to the right, positive x tips forward down, and positive z lifts
    // right up.
    EXPECT_TRUE(near(Quat::fromEuler(0, 90, 0) * Vec3::forward(), Vec3(1, 0, 0)));
    EXPECT_TRUE(near(Quat::fromEuler(90, 0, 0) * Vec3::forward(), Vec3(0, -1, 0)));
    EXPECT_TRUE(near(Quat::fromEuler(0, 0, 90) * Vec3::right(), Vec3(0, 1, 0)));

    // Angles read back in the range from 0 to 360, so -30 comes out as 330.
    Vec3 e = Quat::fromEuler(-30, 0, 0).eulerAngles();
    EXPECT_NEAR(e.x, 330.0f, 1e-3f);
    EXPECT_EQ(e.y, 0.0f);
    EXPECT_EQ(e.z, 0.0f);
}

TEST(QuatTest, EulerAppliesZThenXThenY) {
    // Each pair of axes is chosen so that the opposite order would give a different answer.
    struct Case {
        Vec3 euler, in, out;
    };
    // First row traced: x takes forward to down, and y then leaves down alone. In the opposite
    // order y would take forward to right, which x leaves alone.
    const Case cases[] = {
        {{90, 90, 0}, Vec3::forward(), Vec3::down()},   // x before y
        {{90, 0, 90}, Vec3::right(), Vec3::forward()},  // z before x
        {{0, 90, 90}, Vec3::right(), Vec3::up()},       // z before y
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(near(Quat::fromEuler(c.euler) * c.in, c.out))
            << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z;
        // The rightmost factor acts first, so this product spells out z, then x, then y.
        Quat composed = Quat::angleAxis(c.euler.y, Vec3::up()) *
                        Quat::angleAxis(c.euler.x, Vec3::right()) *
                        Quat::angleAxis(c.euler.z, Vec3::forward());
        EXPECT_TRUE(sameRotation(Quat::fromEuler(c.euler), composed));
    }
}

TEST(QuatTest, EulerReadBackMatchesInputAwayFromGimbalLock) {
    // With |x| < 90 the triple is unique, so the angles themselves come back (mod 360).
    const Vec3 table[] = {{0, 0, 0},      {10, 20, 30},     {-45, 170, -60}, {80, 359, 1},
                          {-89, 12, 250}, {0, 270, 0},      {0, 0, 180},     {45, -180, 90},
                          {30, 720, -30}, {-0.5f, 0.5f, 0}, {60, 200, 300}};
    for (const Vec3& in : table) {
        Vec3 out = Quat::fromEuler(in).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(out[i], 0.0f);
            // The upper bound is strict: a tiny negative angle plus 360 can round to 360 in float,
            // and that must not be reported.
            EXPECT_LT(out[i], 360.0f);
            // Compared modulo 360 because the table holds values outside the reported range; -45,
            // for example, reads back as 315.
            EXPECT_TRUE(sameAngle(out[i], in[i]))
                << "axis " << i << " of " << in.x << "," << in.y << "," << in.z;
        }
    }
}

TEST(QuatTest, EulerRoundTripKeepsTheRotationEverywhere) {
    // Includes gimbal lock (x = +-90), its close neighbours and x beyond 90, where the read-back
    // angles differ from the input but must describe the same rotation.
    std::vector<float> xs;
    // Steps of 15 degrees from -180 to 180 give 25 values, with -90 and 90 among them.
    for (int step = -12; step <= 12; ++step) {
        xs.push_back(15.0f * static_cast<float>(step));
    }
    for (float x : {89.0f, 89.9f, 89.999f, 89.9999f, 90.0001f, -89.99f, -89.9999f, -90.001f}) {
        xs.push_back(x);
    }
    int checked = 0;
    for (float x : xs) {
        for (int yStep = -6; yStep <= 6; ++yStep) {
            for (int zStep = -6; zStep <= 6; ++zStep) {
                const float y = 30.0f * static_cast<float>(yStep),
                            z = 30.0f * static_cast<float>(zStep);
                Quat q = Quat::fromEuler(x, y, z);
                Vec3 e = q.eulerAngles();
                // Compares rotations and not angles, with twice the default tolerance of
                // sameRotation.
                ASSERT_TRUE(sameRotation(Quat::fromEuler(e), q, 2e-3f))
                    << "input " << x << "," << y << "," << z;
                for (int i = 0; i < 3; ++i) {
                    ASSERT_TRUE(e[i] >= 0.0f && e[i] < 360.0f);
                }
                ++checked;
            }
        }
    }
    // Guards against the loops silently shrinking: 33 x values times 13 y and 13 z values make
    // 5577 checks.
    EXPECT_GT(checked, 4000);
}

TEST(QuatTest, GimbalLockReportsZeroZ) {
    // At x = 90 only the difference of y and z matters, 30 - 20 = 10, and it is all reported as y.
    // At x = -90 it is the sum, 30 + 20 = 50.
    Vec3 up = Quat::fromEuler(90, 30, 20).eulerAngles();
    EXPECT_TRUE(sameAngle(up.x, 90));
    EXPECT_TRUE(sameAngle(up.y, 10));  // looking straight down, y and z turn the same way
    EXPECT_EQ(up.z, 0.0f);

    Vec3 down = Quat::fromEuler(-90, 30, 20).eulerAngles();
    EXPECT_TRUE(sameAngle(down.x, 270));
    EXPECT_TRUE(sameAngle(down.y, 50));
    EXPECT_EQ(down.z, 0.0f);
}

TEST(QuatTest, RotatesVectorsLikeAngleAxis) {
    struct Case {
        float degrees;
        Vec3 axis, in, out;
    };
    // A half turn about up negates x and z and keeps y, and a full turn gives the vector back. A
    // zero axis gives no direction to turn about, so its angle of 37 has no effect.
    const Case cases[] = {
        {90, Vec3::up(), Vec3::forward(), Vec3::right()},
        {-90, Vec3::up(), Vec3::forward(), Vec3::left()},
        {90, Vec3::right(), Vec3::forward(), Vec3::down()},
        {90, Vec3::forward(), Vec3::right(), Vec3::up()},
        {180, Vec3::up(), Vec3(1, 2, 3), Vec3(-1, 2, -3)},
        {120, Vec3(1, 1, 1), Vec3::right(), Vec3::up()},  // unnormalized axis is fine
        {360, Vec3(0, 3, 4), Vec3(5, -1, 2), Vec3(5, -1, 2)},
        {37, Vec3(), Vec3(1, 2, 3), Vec3(1, 2, 3)},  // no axis: identity
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(near(Quat::angleAxis(c.degrees, c.axis) * c.in, c.out))
            << c.degrees << " degrees";
    }
}

TEST(QuatTest, ProductAppliesRightOperandFirst) {
    Quat turnUp = Quat::angleAxis(90, Vec3::up()), turnRight = Quat::angleAxis(90, Vec3::right());
    // turnRight acts first and takes forward to down, which turnUp leaves alone. Swapped, turnUp
    // takes forward to right, which turnRight leaves alone.
    EXPECT_TRUE(near((turnUp * turnRight) * Vec3::forward(), Vec3::down()));
    EXPECT_TRUE(near((turnRight * turnUp) * Vec3::forward(), Vec3::right()));

    Quat a = Quat::fromEuler(10, 50, -20), b = Quat::fromEuler(-70, 5, 33);
    Vec3 v(0.3f, -2, 5);
    // Looser than the default because rounding error grows with length, and v is about 5.4 long.
    EXPECT_TRUE(near((a * b) * v, a * (b * v), 1e-4f));
    EXPECT_TRUE(sameRotation(a * a.inverse(), Quat::identity()));
    EXPECT_TRUE(near(a.inverse() * (a * v), v, 1e-4f));
}

TEST(QuatTest, LookRotationMapsForwardAndKeepsUpUpright) {
    // The inputs are not unit length, and the last one points almost straight down, close to where
    // the default up gives no help.
    const Vec3 forwards[] = {{0, 0, 1}, {1, 0, 0},         {0, 0, -1},
                             {1, 2, 3}, {-0.3f, 0.1f, -2}, {0, -5, 0.01f}};
    for (const Vec3& f : forwards) {
        Quat q = Quat::lookRotation(f);
        EXPECT_TRUE(near(q * Vec3::forward(), f.normalized())) << f.x << "," << f.y << "," << f.z;
        EXPECT_NEAR(dot(q * Vec3::right(), Vec3::up()), 0.0f, 1e-5f);  // no roll
        // A level right axis alone would also fit an upside-down frame. For the almost vertical
        // input this dot product is only about 0.002, so it is compared with zero and not with a
        // margin.
        EXPECT_GT(dot(q * Vec3::up(), Vec3::up()), 0.0f);
    }
    EXPECT_TRUE(sameRotation(Quat::lookRotation(Vec3::right()), Quat::fromEuler(0, 90, 0)));
    // Custom up: looking forward with up = right rolls the frame.
    EXPECT_TRUE(
        near(Quat::lookRotation(Vec3::forward(), Vec3::right()) * Vec3::up(), Vec3::right()));
}

TEST(QuatTest, LookRotationDegenerateInputs) {
    // A zero direction has nothing to look along and gives the identity.
    EXPECT_EQ(Quat::lookRotation(Vec3()), Quat::identity());
    // Straight up and down are parallel to the default up, which leaves the roll undefined. Only
    // the forward mapping and the unit length are checked, so the choice of roll stays free.
    for (const Vec3& f : {Vec3::up(), Vec3::down()}) {
        Quat q = Quat::lookRotation(f);
        EXPECT_TRUE(near(q * Vec3::forward(), f));
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
    }
}

TEST(QuatTest, SlerpTakesTheShortArcAndClampsT) {
    Quat a = Quat::identity(), b = Quat::angleAxis(90, Vec3::up());
    struct Case {
        Quat from, to;
        float t;
        bool clamped;
        Quat expected;
    };
    // a and b are 90 degrees apart, so t = 1.5 stops at b when clamped and reaches 1.5 * 90 = 135
    // when not; t = -0.5 unclamped gives -45.
    const Case cases[] = {
        {a, b, 0.5f, true, Quat::angleAxis(45, Vec3::up())},
        {a, b, 0.25f, true, Quat::angleAxis(22.5f, Vec3::up())},
        {a, b, 0.0f, true, a},
        {a, b, 1.0f, true, b},
        {a, b, 1.5f, true, b},
        {a, b, -1.0f, true, a},
        {a, b, 1.5f, false, Quat::angleAxis(135, Vec3::up())},
        {a, b, -0.5f, false, Quat::angleAxis(-45, Vec3::up())},
        // 10 and 350 degrees are 20 apart through 0, not 340 through 180.
        {Quat::angleAxis(10, Vec3::up()), Quat::angleAxis(350, Vec3::up()), 0.5f, true, a},
        // A quaternion and its negation are the same rotation.
        {a, Quat(-b.x, -b.y, -b.z, -b.w), 0.5f, true, Quat::angleAxis(45, Vec3::up())},
        {b, b, 0.3f, true, b},
    };
    for (const Case& c : cases) {
        Quat r =
            c.clamped ? Quat::slerp(c.from, c.to, c.t) : Quat::slerpUnclamped(c.from, c.to, c.t);
        EXPECT_TRUE(sameRotation(r, c.expected)) << "t = " << c.t;
    }
}

TEST(QuatTest, RotateTowardsStopsAtTheLimitAndAtTheTarget) {
    Quat from = Quat::fromEuler(0, 20, 0), to = Quat::fromEuler(0, 110, 0);
    // The two rotations are 90 degrees apart, so a step of 30 leaves 60.
    Quat step = Quat::rotateTowards(from, to, 30);
    EXPECT_NEAR(Quat::angle(from, step), 30.0f, 1e-3f);
    EXPECT_NEAR(Quat::angle(step, to), 60.0f, 1e-3f);
    // A step that reaches or passes the gap returns the target itself, hence == and no tolerance.
    // A step of 0 stays at the start.
    EXPECT_EQ(Quat::rotateTowards(from, to, 90), to);
    EXPECT_EQ(Quat::rotateTowards(from, to, 500), to);
    EXPECT_TRUE(sameRotation(Quat::rotateTowards(from, to, 0), from));
}

TEST(QuatTest, AngleBetweenRotations) {
    // The small angles are the hard ones: the cosine of half of 0.01 degrees differs from 1 by
    // about 4e-9, which float rounds away, so an arc cosine of a float dot product would report 0
    // and fail.
    const float degrees[] = {0, 0.01f, 1, 45, 90, 179, 180};
    Quat base = Quat::fromEuler(12, -40, 7);
    for (float d : degrees) {
        // Turning base by d on its right side must measure d whatever base is, so the result may
        // not depend on the starting rotation.
        Quat turned = base * Quat::angleAxis(d, Vec3(1, 2, -1));
        EXPECT_NEAR(Quat::angle(base, turned), d, 1e-3f) << d;
    }
    // 270 one way is 90 the other.
    EXPECT_NEAR(Quat::angle(Quat::identity(), Quat::angleAxis(270, Vec3::up())), 90.0f, 1e-3f);
    Quat q = Quat::fromEuler(30, 40, 50);
    EXPECT_EQ(Quat::angle(q, Quat(-q.x, -q.y, -q.z, -q.w)), 0.0f);
}

TEST(QuatTest, FromToRotationTurnsOneDirectionIntoTheOther) {
    struct Case {
        Vec3 from, to;
    };
    // Lengths do not matter, as up against up * 5 shows. Opposite directions have a zero cross
    // product and so no axis of their own; the checks accept whichever half turn maps one to the
    // other.
    const Case cases[] = {
        {Vec3::forward(), Vec3::right()}, {Vec3(1, 2, 3), Vec3(-2, 0.5f, 4)},
        {Vec3::up(), Vec3::up() * 5},     {Vec3::forward(), Vec3::back()},
        {Vec3::right(), Vec3::left()},    {Vec3(1, 1, 0), Vec3(-1, -1, 0)},
    };
    for (const Case& c : cases) {
        Quat q = Quat::fromToRotation(c.from, c.to);
        EXPECT_TRUE(near(q * c.from.normalized(), c.to.normalized()));
        EXPECT_NEAR(Quat::angle(Quat::identity(), q), angle(c.from, c.to), 1e-3f);
    }
    // A zero vector has no direction to turn from, so the result is the identity.
    EXPECT_EQ(Quat::fromToRotation(Vec3(), Vec3::up()), Quat::identity());
}

TEST(QuatTest, NormalizedAndAngleAxisReadBack) {
    // Divided by its length this is about (0, 0.707, 0, 0.707), the sine and cosine of 45 degrees,
    // which is a turn of 90 about y.
    Quat q = Quat(0, 2, 0, 2).normalized();
    EXPECT_TRUE(sameRotation(q, Quat::angleAxis(90, Vec3::up())));
    EXPECT_EQ(Quat(0, 0, 0, 0).normalized(), Quat::identity());

    float deg = 0;
    Vec3 axis;
    // The turn comes back as a positive angle about a unit axis: 70 about (0, 0, -1), not -70
    // about forward.
    Quat::angleAxis(70, Vec3(0, 0, -2)).toAngleAxis(deg, axis);
    EXPECT_NEAR(deg, 70.0f, 1e-4f);
    EXPECT_TRUE(near(axis, Vec3::back()));
}
