#pragma once
// The Google Ads module's medium-rectangle unit: one view, made when the unit is.

#include <memory>

#include "kestrio/googleads/KSGoogleAds.h"
#include "kestrio/mediation/KSMediationAdMrecAbstract.h"
#include "platform/ads/GoogleAdsSdkSim.h"

namespace Kestrio {

class KSGoogleAdsMrecsAd
    : public engine::ComponentOf<KSGoogleAdsMrecsAd,
                                 KSMediationAdMrecAbstract<KSGoogleAdsMrecsAd, KSGoogleAds>> {
  public:
    static constexpr const char* kClassName = "KSGoogleAdsMrecsAd";
    void InitializeCallbacks() override;
    std::shared_ptr<platform::ads::GoogleBannerView> _bannerView;
    bool _isFirstLoad = true;

  protected:
    void LoadImpl() override;
    void ShowAd() override;
    void HideAd() override;
    void UpdateAutoRefresh() override;
};

}  // namespace Kestrio
