/*
 * Supplies the SDK-specific steps that the app-open base class calls for; the KSMax argument ties
 * the unit to its module.
 */
#pragma once
// The MAX module's app-open unit.

#include "kestrio/max/KSMax.h"
#include "kestrio/mediation/KSMediationAdAppOpenAbstract.h"

namespace Kestrio {

class KSMediationMaxAppOpenAd
    : public engine::ComponentOf<KSMediationMaxAppOpenAd, KSMediationAdAppOpenAbstract<KSMediationMaxAppOpenAd, KSMax>> {
  public:
    static constexpr const char* kClassName = "KSMediationMaxAppOpenAd";

    bool IsReady() const override;
    // Not an override: the Fullscreen template calls it by name, so it must stay public.
    void OnDisplayFailed(const platform::ads::MaxErrorInfo& error);

  protected:
    void InitializeCallbacksImpl() override;
    void LoadImpl() override;
    void ShowAd() override;
};

}  // namespace Kestrio
