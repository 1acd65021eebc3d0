/*
 * Ties the rewarded unit base to KSMax and to the SDK calls that load, show and check the advert.
 */
#pragma once
// The MAX module's rewarded unit.

#include "kestrio/max/KSMax.h"
#include "kestrio/mediation/KSMediationAdRewardedAbstract.h"

namespace Kestrio {

class KSMediationMaxRewardedAd
    : public engine::ComponentOf<KSMediationMaxRewardedAd, KSMediationAdRewardedAbstract<KSMediationMaxRewardedAd, KSMax>> {
  public:
    static constexpr const char* kClassName = "KSMediationMaxRewardedAd";

    void InitializeCallbacks() override;
    bool IsReady() const override;
    // Ignores the error, where the app-open unit logs its code and message.
    void OnDisplayFailed(const platform::ads::MaxErrorInfo&) {}

  protected:
    void LoadImpl() override;
    void ShowAd() override;
};

}  // namespace Kestrio
