#include "framework/utility/RemapType.h"

namespace framework {

namespace {

using E = RemapEnd;

// Each ordering of the four end points once, grouped by the source start.
constexpr RemapOrder kOrders[kRemapTypeCount] = {
    {E::Min1, E::Min2, E::Max1, E::Max2},  // f1
    {E::Min1, E::Min2, E::Max2, E::Max1},  // f2
    {E::Min1, E::Max1, E::Min2, E::Max2},  // f3: the plain remap
    {E::Min1, E::Max2, E::Min2, E::Max1},  // f4
    {E::Min1, E::Max1, E::Max2, E::Min2},  // f5
    {E::Min1, E::Max2, E::Max1, E::Min2},  // f6
    {E::Min2, E::Min1, E::Max1, E::Max2},  // f7
    {E::Min2, E::Min1, E::Max2, E::Max1},  // f8
    {E::Min2, E::Max1, E::Min1, E::Max2},  // f9
    {E::Min2, E::Max1, E::Max2, E::Min1},  // f10
    {E::Min2, E::Max2, E::Min1, E::Max1},  // f11
    {E::Min2, E::Max2, E::Max1, E::Min1},  // f12
    {E::Max1, E::Min1, E::Min2, E::Max2},  // f13
    {E::Max1, E::Min1, E::Max2, E::Min2},  // f14
    {E::Max1, E::Min2, E::Min1, E::Max2},  // f15
    {E::Max1, E::Min2, E::Max2, E::Min1},  // f16
    {E::Max1, E::Max2, E::Min1, E::Min2},  // f17
    {E::Max1, E::Max2, E::Min2, E::Min1},  // f18
    {E::Max2, E::Min1, E::Min2, E::Max1},  // f19
    {E::Max2, E::Min1, E::Max1, E::Min2},  // f20
    {E::Max2, E::Min2, E::Min1, E::Max1},  // f21
    {E::Max2, E::Min2, E::Max1, E::Min1},  // f22
    {E::Max2, E::Max1, E::Min1, E::Min2},  // f23
    {E::Max2, E::Max1, E::Min2, E::Min1},  // f24
};

}  // namespace

bool remapOrder(RemapType type, RemapOrder& out) {
    const auto i = static_cast<std::int32_t>(type);
    if (i < 0 || i >= kRemapTypeCount) {
        return false;
    }
    out = kOrders[i];
    return true;
}

}  // namespace framework
