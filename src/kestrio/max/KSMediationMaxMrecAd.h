#pragma once
// The MAX module's medium-rectangle unit: its view is made anew at the centre on every load.

#include "kestrio/max/KSMax.h"
#include "kestrio/mediation/KSMediationAdMrecAbstract.h"

namespace Kestrio {

class KSMediationMaxMrecAd
    : public engine::ComponentOf<KSMediationMaxMrecAd, KSMediationAdMrecAbstract<KSMediationMaxMrecAd, KSMax>> {
  public:
    static constexpr const char* kClassName = "KSMediationMaxMrecAd";

    void InitializeCallbacks() override;

  protected:
    void LoadImpl() override;
    void ShowAd() override;
    void HideAd() override;
    void UpdateAutoRefresh() override;
};

}  // namespace Kestrio
