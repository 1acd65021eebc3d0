#pragma once
// The 24 ways a remap can read its four end points (min1, max1, min2, max2): each member maps
// the source range A -> B onto the target range C -> D, with A, B, C, D one ordering of the four.
// Tuning tools try them all at once (RemapFinder) to find the mapping a curve needs.

#include <cstdint>

namespace framework {

// Stored as a 32-bit value; member fk has the value k - 1.
enum class RemapType : std::int32_t {
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
    f13,
    f14,
    f15,
    f16,
    f17,
    f18,
    f19,
    f20,
    f21,
    f22,
    f23,
    f24,
};

inline constexpr int kRemapTypeCount = 24;

// The four end points, in the order a remap takes them as arguments.
enum class RemapEnd : std::uint8_t { Min1, Max1, Min2, Max2 };

// Source range a -> b, target range c -> d.
struct RemapOrder {
    RemapEnd a, b, c, d;
};

// The ordering a member selects; false for a value outside f1..f24 (out left unchanged).
bool remapOrder(RemapType type, RemapOrder& out);

}  // namespace framework
