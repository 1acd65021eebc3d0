#pragma once
// The Google Ads module's banner unit: one view, made when the unit is, hidden after its first
// load until a banner is asked for.

#include <memory>

#include "kestrio/googleads/KSGoogleAds.h"
#include "kestrio/mediation/KSMediationAdBannerAbstract.h"
#include "platform/ads/GoogleAdsSdkSim.h"

namespace Kestrio {

class KSGoogleAdsBannerAd
    : public engine::ComponentOf<KSGoogleAdsBannerAd,
                                 KSMediationAdBannerAbstract<KSGoogleAdsBannerAd, KSGoogleAds>> {
  public:
    static constexpr const char* kClassName = "KSGoogleAdsBannerAd";
    void InitializeCallbacks() override;
    std::shared_ptr<platform::ads::GoogleBannerView> _bannerView;
    bool _isFirstLoad = true;

  protected:
    void LoadAd() override;
    void ShowAd() override;
    void HideAd() override;
};

}  // namespace Kestrio
