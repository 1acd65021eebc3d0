#pragma once
// The mediation manager: turns every advert request into a request event on its hub for the ad
// network modules to serve, knows whether an advert of a kind is ready or on screen, and keeps
// the time since the last interstitial and the app-open conditions.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "kestrio/core/KSModuleParent.h"
#include "kestrio/mediation/IKSMediationAd.h"
#include "kestrio/mediation/KSMediationCallbacks.h"

namespace Kestrio {

class KSMediationManager
    : public engine::ComponentOf<KSMediationManager,
                                 KSModuleParent<KSMediationManager, KSMediationCallbacks>> {
  public:
    static constexpr const char* kClassName = "KSMediationManager";
    static constexpr const char* DEFAULT_PLACEMENT_NAME = "default";
    static constexpr const char* FAILED_LOAD_PLACEMENT_NAME = "fail_load";
    using BoolCallback = KSMediationCallbacks::BoolCallback;

    std::vector<IKSMediationAd*> AllAdUnits;
    int32_t CurrentLoadingAdIndex = 0;
    bool IsShowBannerRequested = false;

    std::string ModuleName() const override { return "Mediation"; }
    std::string RemoteConfigKey() const override { return "KSMediation"; }

    bool IsAdReady(KSAdType kind) const;
    bool IsAdShowing(KSAdType kind) const;
    // Keeps AllAdUnits ordered by kind.
    void AddAdUnit(IKSMediationAd* unit);
    void RemoveAdUnit(IKSMediationAd* unit);

    void ShowBanner(const std::string& placement);
    void ShowBanner(const std::string& placement, const std::string& unitId);
    void HideBanner();
    void ShowInterstitial(BoolCallback callback, const std::string& placement);
    void ShowInterstitial(BoolCallback callback, const std::string& placement,
                          const std::string& unitId);
    void ShowRewarded(BoolCallback callback, const std::string& placement);
    void ShowRewarded(BoolCallback callback, const std::string& placement,
                      const std::string& unitId);
    void ShowAppOpen(BoolCallback callback, const std::string& placement);
    void ShowAppOpen(BoolCallback callback, const std::string& placement,
                     const std::string& unitId);
    void ShowMrec(BoolCallback callback, const std::string& placement);
    void ShowMrec(BoolCallback callback, const std::string& placement, const std::string& unitId);
    void HideMrec();

    void AddAppOpenCondition(std::function<bool()> condition);
    bool MatchAppOpenCondition() const;

    bool IsBannerReady() const { return IsAdReady(KSAdType::Banner); }
    bool IsInterstitialReady() const { return IsAdReady(KSAdType::Interstitial); }
    bool IsRewardedReady() const { return IsAdReady(KSAdType::Rewarded); }
    bool IsMrecReady() const { return IsAdReady(KSAdType::MREC); }
    bool IsAppOpenReady() const { return IsAdReady(KSAdType::AppOpen); }
    float TimeSinceLastInterstitial() const { return _timeSinceLastInterstitial; }

  protected:
    void InitializeCallbacks() override;
    // A start switched off by the remote key empties the hub, so the set-up must be allowed to
    // subscribe again when initialization is forced later.
    void Clear() override;
    void onFirstFrame() override;
    void onFrame() override;

  private:
    // Empty placements are recorded as the default one.
    static std::string placementOr(const std::string& placement);

    float _timeSinceLastInterstitial = -1;
    std::vector<std::function<bool()>> _appOpenConditions;
    bool callbacksReady_ = false;
};

}  // namespace Kestrio
