#pragma once
// The MAX module's settings asset: the SDK key and the unit ids. The key is handed to the SDK
// only; it is never written to a log.

#include <string>
#include <vector>

#include "kestrio/core/KSModuleSettingsAbstract.h"
#include "kestrio/mediation/KSAdUnitIds.h"
#include "kestrio/max/KSAdUnit.h"

namespace Kestrio {

class KSMaxSettings : public KSModuleSettingsAbstract<KSMaxSettings>, public KSAdUnitIds {
  public:
    static constexpr const char* PATH = "Kestrio/KSMaxSettings";

    std::string maxSdkKey;
    std::vector<KSAdUnit> AdditionalUnitIds;

    // The build targets Android: the Android field of each kind.
    const std::string& DefaultInterstitialId() const { return androidInterstitialAdUnitId; }
    const std::string& DefaultRewardedId() const { return androidRewardedAdUnitId; }
    const std::string& DefaultBannerId() const { return androidBannerAdUnitId; }
    const std::string& DefaultAppOpenId() const { return androidAppOpenAdUnitId; }
    const std::string& DefaultMrecId() const { return androidMrecAdUnitId; }

    void Read(const engine::ContentReader& r);
};

}  // namespace Kestrio
