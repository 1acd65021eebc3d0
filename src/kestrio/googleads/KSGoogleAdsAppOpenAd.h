#pragma once
// The Google Ads module's app-open unit: an advert object per load, offered for four hours.

#include <chrono>
#include <memory>

#include "kestrio/googleads/KSGoogleAds.h"
#include "kestrio/mediation/KSMediationAdAppOpenAbstract.h"
#include "platform/ads/GoogleAdsSdkSim.h"

namespace Kestrio {

class KSGoogleAdsAppOpenAd
    : public engine::ComponentOf<KSGoogleAdsAppOpenAd,
                                 KSMediationAdAppOpenAbstract<KSGoogleAdsAppOpenAd, KSGoogleAds>> {
  public:
    static constexpr const char* kClassName = "KSGoogleAdsAppOpenAd";
    // An app-open advert is offered for this long after it loads.
    static constexpr std::chrono::hours kLifetime{4};
    bool IsReady() const override;
    std::shared_ptr<platform::ads::GoogleFullscreenAd> _appOpenAd;
    std::chrono::system_clock::time_point _expireTime{};

  protected:
    void LoadImpl() override;
    void ShowAd() override;
};

}  // namespace Kestrio
