#pragma once
// Advert kinds.

#include <cstdint>

namespace Kestrio {

enum class KSAdType : int32_t { Interstitial = 0, Rewarded = 1, Banner = 2, MREC = 3, AppOpen = 4 };

// The member name: "Interstitial", "Rewarded", "Banner", "MREC", "AppOpen".
const char* ToString(KSAdType type);

}  // namespace Kestrio
