#pragma once
// The Google Ads module's rewarded unit: an advert object per load, its reward callback pays.

#include <memory>

#include "kestrio/googleads/KSGoogleAds.h"
#include "kestrio/mediation/KSMediationAdRewardedAbstract.h"
#include "platform/ads/GoogleAdsSdkSim.h"

namespace Kestrio {

class KSGoogleAdsRewardedAd
    : public engine::ComponentOf<KSGoogleAdsRewardedAd,
                                 KSMediationAdRewardedAbstract<KSGoogleAdsRewardedAd, KSGoogleAds>> {
  public:
    static constexpr const char* kClassName = "KSGoogleAdsRewardedAd";
    void InitializeCallbacks() override {}
    bool IsReady() const override;
    std::shared_ptr<platform::ads::GoogleFullscreenAd> _rewardedAd;

  protected:
    void LoadImpl() override;
    void ShowAd() override;
};

}  // namespace Kestrio
