/*
 * Teaches GoogleTest to print the math types by value and wraps the engine's comparisons in
 * functions that return an AssertionResult. The PrintTo overloads sit in namespace engine because
 * GoogleTest finds them by argument-dependent lookup, and the checks in mathtest reach them
 * through PrintToString when they build a failure message. The checks do not assert by themselves:
 * a test wraps them in EXPECT_TRUE or ASSERT_TRUE and can stream more context after them.
 */
#pragma once
// Readable failure output and tolerance checks for the math value types.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/math/Color.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

namespace engine {

inline void PrintTo(const Vec2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Vec3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Vec4& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(const Quat& q, std::ostream* os) {
    *os << "Quat(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ") euler ";
    PrintTo(q.eulerAngles(), os);
}
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace engine

namespace mathtest {

// Both arguments must deduce the same T, and the approxEqual overload for T decides what eps
// measures.
template <typename T>
::testing::AssertionResult near(const T& actual, const T& expected, float eps = 1e-5f) {
    if (engine::approxEqual(actual, expected, eps)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within "
                                         << eps << " of " << ::testing::PrintToString(expected);
}

// Same rotation (q and -q alike) within maxDegrees.
inline ::testing::AssertionResult sameRotation(const engine::Quat& actual,
                                               const engine::Quat& expected,
                                               float maxDegrees = 1e-3f) {
    // Measures the angle between the rotations instead of comparing components, which would tell q
    // from -q. A NaN angle fails the <= test and so ends in the failure branch.
    float deg = engine::Quat::angle(actual, expected);
    if (deg <= maxDegrees) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is " << deg
                                         << " degrees from " << ::testing::PrintToString(expected);
}

// Angles equal modulo 360.
inline ::testing::AssertionResult sameAngle(float actual, float expected, float eps = 1e-3f) {
    // deltaAngle goes the short way round, so 359.9995 against 0 counts as 0.0005 apart and passes
    // by default.
    float d = std::fabs(engine::MathUtil::deltaAngle(actual, expected));
    if (d <= eps) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << actual << " differs from " << expected << " by " << d << " degrees";
}

}  // namespace mathtest
