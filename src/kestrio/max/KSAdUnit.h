#pragma once
// One further ad unit of the MAX settings beside the five default ones.

#include <cstdint>
#include <string>

#include "kestrio/mediation/KSAdType.h"

namespace Kestrio {

enum class KSPlatform : int32_t { IOS = 0, Android = 1 };

struct KSAdUnit {
    std::string unitId;
    KSAdType adType = KSAdType::Interstitial;
    KSPlatform platform = KSPlatform::Android;
};

}  // namespace Kestrio
