#pragma once
// The Google Ads module's settings asset: unit ids, banner size and the view positions. In test
// mode the network's published test units stand in for every id.

#include <cstdint>
#include <string>

#include "kestrio/core/KSModuleSettingsAbstract.h"
#include "kestrio/mediation/KSAdUnitIds.h"
#include "platform/ads/GoogleAdsSdkSim.h"

namespace Kestrio {

enum class BannerType : int32_t { Banner = 0, LeaderBoard = 1, IABBanner = 2, AdaptiveWidth = 3 };

class KSGoogleAdsSettings : public KSModuleSettingsAbstract<KSGoogleAdsSettings>, public KSAdUnitIds {
  public:
    static constexpr const char* PATH = "Kestrio/KSGoogleAdsSettings";

    Kestrio::BannerType BannerType = Kestrio::BannerType::Banner;
    platform::ads::GoogleAdPosition BannerPosition = platform::ads::GoogleAdPosition::Bottom;
    platform::ads::GoogleAdPosition MrecPosition = platform::ads::GoogleAdPosition::Center;

    // This build is not an iOS one: the Android fields, trimmed, unless test mode is on.
    std::string DefaultInterstitialId() const;
    std::string DefaultRewardedId() const;
    std::string DefaultBannerId() const;
    std::string DefaultAppOpenId() const;
    std::string DefaultMrecId() const;

    void Read(const engine::ContentReader& r);
};

}  // namespace Kestrio
