/*
 * Checks integer arithmetic that stops at the ends of the 32-bit range where plain arithmetic
 * would overflow. The tests place inputs just inside, on and just past each limit, since an error
 * there is most likely off by one. Addition takes a 64-bit second operand, and truncate takes a
 * double that may be infinite or NaN.
 */
#include "engine/math/Saturating.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using engine::Saturating;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();

TEST(SaturatingTest, AddStopsAtTheLimitsInsteadOfWrapping) {
    struct Case {
        int32_t a;
        int64_t b;
        int32_t sum;
    };
    // In the last row the 64-bit operand is 4294967295, the whole width of the range, so the sum
    // lands exactly on kMax without being cut.
    const Case cases[] = {
        {2, 3, 5},
        {-7, 3, -4},
        {kMax - 1, 1, kMax},
        {kMax, 1, kMax},
        {kMax, 5, kMax},
        {kMax, -1, kMax - 1},
        {kMin, -1, kMin},
        {kMin + 3, -10, kMin},
        {kMin, 1, kMin + 1},
        {0, kMax64, kMax},
        {0, kMin64, kMin},
        {kMin, kMax64, kMax},
        {kMax, kMin64, kMin},
        {kMin, static_cast<int64_t>(kMax) - kMin, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " + " + std::to_string(c.b));
        EXPECT_EQ(Saturating::add(c.a, c.b), c.sum);
    }
}

TEST(SaturatingTest, IncrementHoldsAtTheTop) {
    EXPECT_EQ(Saturating::increment(41), 42);
    EXPECT_EQ(Saturating::increment(-1), 0);
    EXPECT_EQ(Saturating::increment(kMax - 1), kMax);
    EXPECT_EQ(Saturating::increment(kMax), kMax);
}

TEST(SaturatingTest, MultiplyAndNarrowKeepTheSign) {
    EXPECT_EQ(Saturating::multiply(6, 7), 42);
    EXPECT_EQ(Saturating::multiply(kMax / 2, 5), kMax);
    EXPECT_EQ(Saturating::multiply(kMax, -5), kMin);
    // The negation of kMin is 2147483648, one more than kMax, so it has to be held.
    EXPECT_EQ(Saturating::multiply(kMin, -1), kMax);
    EXPECT_EQ(Saturating::multiply(kMin, 0), 0);
    EXPECT_EQ(Saturating::narrow(static_cast<int64_t>(kMax) + 1), kMax);
    EXPECT_EQ(Saturating::narrow(static_cast<int64_t>(kMin) - 1), kMin);
    EXPECT_EQ(Saturating::narrow(-12), -12);
}

TEST(SaturatingTest, TruncateCutsTowardZeroAndHoldsAtTheLimits) {
    struct Case {
        double v;
        int32_t result;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The fraction goes first and the limit applies after: 2147483646.9 gives kMax - 1 and
    // -2147483647.9 gives kMin + 1. NaN is mapped to 0, as a plain cast of NaN to an integer is
    // undefined in C++.
    const Case cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {1.9, 1},
        {-1.9, -1},
        {-0.5, 0},
        {2147483646.9, kMax - 1},
        {2147483647.0, kMax},
        {2147483648.0, kMax},
        {3e9, kMax},
        {-2147483647.9, kMin + 1},
        {-2147483648.0, kMin},
        {-2147483649.0, kMin},
        {-3e9, kMin},
        {inf, kMax},
        {-inf, kMin},
        {std::nan(""), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(Saturating::truncate(c.v), c.result);
    }
}

}  // namespace
