#pragma once
// The backfill ad network module on the Google-like SDK: idle until the MAX module fails to load
// a kind, then it loads its own advert of that kind, stops the MAX unit of that kind from
// retrying, and serves that kind's requests whenever the MAX unit is not ready. Switched off
// unless the remote value "GoogleBackfill" is true.

#include <array>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "kestrio/googleads/KSGoogleAdsSettings.h"
#include "kestrio/mediation/KSMediationAbstract.h"
#include "platform/ads/GoogleAdsSdkSim.h"

namespace Kestrio {

class KSGoogleAdsInterstitialAd;
class KSGoogleAdsRewardedAd;
class KSGoogleAdsBannerAd;
class KSGoogleAdsMrecsAd;
class KSGoogleAdsAppOpenAd;

class KSGoogleAds : public engine::ComponentOf<KSGoogleAds, KSMediationAbstract<KSGoogleAds>> {
  public:
    static constexpr const char* kClassName = "KSGoogleAds";
    static constexpr const char* RC_GOOGLE_BACKFILL = "GoogleBackfill";

    KSGoogleAdsBannerAd* DefaultBanner = nullptr;
    KSGoogleAdsInterstitialAd* DefaultInterstitial = nullptr;
    KSGoogleAdsRewardedAd* DefaultRewarded = nullptr;
    KSGoogleAdsAppOpenAd* DefaultAppOpen = nullptr;
    KSGoogleAdsMrecsAd* DefaultMrecs = nullptr;

    std::string ModuleName() const override { return "GoogleAds"; }
    std::string RemoteConfigKey() const override { return "KSGoogleAds"; }
    std::string LogColor() const override { return "yellow"; }
    // A backfill: the manager does not fail when it is off or slow.
    bool IsRequired() const override { return false; }
    static const KSGoogleAdsSettings& Settings() { return KSGoogleAdsSettings::LoadResources(); }

    // No advert is loaded at start: a kind loads only once MAX has failed it.
    void LoadAds() override {}
    void ShowBannerAd(const std::string& placement) override;
    void ShowBannerAd(const std::string& placement, const std::string& unitId) override;
    void HideBannerAd() override;
    void ShowInterstitialAd(BoolCallback callback, const std::string& placement) override;
    void ShowInterstitialAd(BoolCallback callback, const std::string& placement,
                            const std::string& unitId) override;
    void ShowRewardedAd(BoolCallback callback, const std::string& placement) override;
    void ShowRewardedAd(BoolCallback callback, const std::string& placement,
                        const std::string& unitId) override;
    void ShowAppOpen(BoolCallback callback, const std::string& placement) override;
    void ShowAppOpen(BoolCallback callback, const std::string& placement,
                     const std::string& unitId) override;
    void ShowMrecAd(BoolCallback callback, const std::string& placement) override;
    void ShowMrecAd(BoolCallback callback, const std::string& placement,
                    const std::string& unitId) override;
    void HideMrecAd() override;

    bool CheckBackfill(bool init);
    void OnInitialized(const platform::ads::GoogleInitializationStatus& status);
    void InitializeMediationAds();
    void LoadAd(KSAdType kind);
    void ResetLoad(KSAdType kind);
    static KSAdInfo ToKSAdInfo(const std::string& unitId, KSAdType kind,
                               const std::string& placement,
                               const platform::ads::GoogleResponseInfo& responseInfo);
    bool IsServing(KSAdType kind) const { return IsSubscribed(kind); }
    IKSMediationAd* UnitOf(KSAdType kind) const;

  protected:
    void InitializeCallbacks() override;
    void InitializeModule() override;
    void ClearInitialization() override;

  private:
    IKSMediationAd* maxUnitOf(KSAdType kind) const;
    // The MAX unit of the kind serves the request when it is ready.
    bool maxServes(KSAdType kind) const;
    // This module's unit of the kind, when the request is left to it: the MAX unit is not
    // ready, and the MAX module's routing has not already handed this request to the unit
    // (its show would be taken for one without an advert, and reload the unit on screen).
    IKSMediationAd* unitToShow(KSAdType kind) const;

    std::array<std::function<void()>, 5> _triggers;  // _loadInter ... _loadMrec, by KSAdType
    std::array<uint32_t, 5> _triggerHandles{};
    uint32_t _starterHandle = 0;
    uint32_t _initializationHandle = 0;
    bool _reportedOff = false;
};

}  // namespace Kestrio
