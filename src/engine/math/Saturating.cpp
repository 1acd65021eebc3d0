#include "engine/math/Saturating.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();

}  // namespace

int32_t Saturating::narrow(int64_t v) {
    return static_cast<int32_t>(v < kMin ? kMin : v > kMax ? kMax : v);
}

int32_t Saturating::add(int32_t a, int64_t b) {
    // b may be as large as an int64 allows, so clamp it first: a + b then cannot leave int64.
    const int64_t span = kMax - kMin;
    const int64_t step = b < -span ? -span : b > span ? span : b;
    return narrow(static_cast<int64_t>(a) + step);
}

int32_t Saturating::multiply(int32_t a, int32_t b) {
    return narrow(static_cast<int64_t>(a) * static_cast<int64_t>(b));
}

int32_t Saturating::truncate(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    // Every int32 is exact in a double, so the comparisons hold at the very limits.
    if (v <= static_cast<double>(kMin)) {
        return static_cast<int32_t>(kMin);
    }
    if (v >= static_cast<double>(kMax)) {
        return static_cast<int32_t>(kMax);
    }
    return static_cast<int32_t>(v);
}

}  // namespace engine
