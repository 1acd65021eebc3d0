#pragma once
// The MAX module's banner unit: the SDK's banner view, made at the bottom centre on the first
// load, loads and refreshes by itself.

#include "kestrio/max/KSMax.h"
#include "kestrio/mediation/KSMediationAdBannerAbstract.h"

namespace Kestrio {

class KSMediationMaxBannerAd
    : public engine::ComponentOf<KSMediationMaxBannerAd, KSMediationAdBannerAbstract<KSMediationMaxBannerAd, KSMax>> {
  public:
    static constexpr const char* kClassName = "KSMediationMaxBannerAd";

    void InitializeCallbacks() override;
    bool IsCreated() const { return _isCreated; }

  protected:
    void LoadAd() override;
    void ShowAd() override;
    void HideAd() override;

  private:
    bool _isCreated = false;
};

}  // namespace Kestrio
