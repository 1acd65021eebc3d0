/*
 * Declares an interstitial unit that plugs its load, readiness and show steps into the mediation
 * base through virtual overrides.
 */
#pragma once
// The Google Ads module's interstitial unit: an advert object per load.

#include <memory>

#include "kestrio/googleads/KSGoogleAds.h"
#include "kestrio/mediation/KSMediationAdInterstitialAbstract.h"
#include "platform/ads/GoogleAdsSdkSim.h"

namespace Kestrio {

class KSGoogleAdsInterstitialAd
    : public engine::ComponentOf<KSGoogleAdsInterstitialAd,
                                 KSMediationAdInterstitialAbstract<KSGoogleAdsInterstitialAd,
                                                                   KSGoogleAds>> {
  public:
    static constexpr const char* kClassName = "KSGoogleAdsInterstitialAd";
    // Nothing to wire up front: loadFullscreen attaches the callbacks to each advert as it
    // arrives.
    void InitializeCallbacks() override {}
    bool IsReady() const override;
    // Null until a load succeeds; the next load destroys the old advert before asking for another.
    std::shared_ptr<platform::ads::GoogleFullscreenAd> _interstitialAd;

  protected:
    void LoadImpl() override;
    void ShowAd(const std::string& placementName) override;
};

}  // namespace Kestrio
