#pragma once
// Whole-number arithmetic that stops at the limits of a 32-bit int instead of wrapping, for the
// counters and balances the game stores: a balance at the top stays at the top, a count never
// turns negative because it grew too far.

#include <cstdint>

namespace engine {

struct Saturating {
    // v held within the range of an int32.
    static int32_t narrow(int64_t v);
    static int32_t add(int32_t a, int64_t b);
    static int32_t increment(int32_t a) { return add(a, 1); }
    static int32_t multiply(int32_t a, int32_t b);
    // v truncated toward zero and held within the range of an int32; NaN gives 0. A plain cast
    // of a value out of range is undefined behaviour.
    static int32_t truncate(double v);
};

}  // namespace engine
