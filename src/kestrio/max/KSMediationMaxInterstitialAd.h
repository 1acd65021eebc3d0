/*
 * Supplies the interstitial base class with the SDK's readiness, load and show calls; showing
 * takes the placement name directly.
 */
#pragma once
// The MAX module's interstitial unit.

#include "kestrio/max/KSMax.h"
#include "kestrio/mediation/KSMediationAdInterstitialAbstract.h"

namespace Kestrio {

class KSMediationMaxInterstitialAd
    : public engine::ComponentOf<KSMediationMaxInterstitialAd, KSMediationAdInterstitialAbstract<KSMediationMaxInterstitialAd, KSMax>> {
  public:
    static constexpr const char* kClassName = "KSMediationMaxInterstitialAd";

    void InitializeCallbacks() override;
    bool IsReady() const override;
    // Deliberately empty: the Fullscreen template calls it on every unit type it is given, so
    // without it this class would not compile there.
    void OnDisplayFailed(const platform::ads::MaxErrorInfo&) {}

  protected:
    void LoadImpl() override;
    void ShowAd(const std::string& placementName) override;
};

}  // namespace Kestrio
