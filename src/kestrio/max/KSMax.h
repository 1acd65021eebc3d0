/*
 * Declares the module as overrides of KSMediationAbstract: the protected ones handle start-up and
 * teardown, the public ones serve load, show and hide requests. Start-up fills the default unit
 * pointers and the inherited unit map, which the request methods then rely on, so requests make
 * sense only after InitializeMediationAds has run.
 */
#pragma once
// The primary ad network module: serves the game's advert requests through the MAX-like
// mediation SDK, hands it the user's consent, reports its configuration and diagnoses loads.

#include <string>

#include "engine/core/Component.h"
#include "kestrio/max/KSAdUnit.h"
#include "kestrio/max/KSMaxSettings.h"
#include "kestrio/mediation/KSMediationAbstract.h"
#include "platform/ads/MaxSdkSim.h"

namespace Kestrio {

// Forward declarations are enough for the pointers below. The unit headers include this one, so
// including them here would be circular.
class KSMediationMaxInterstitialAd;
class KSMediationMaxRewardedAd;
class KSMediationMaxBannerAd;
class KSMediationMaxMrecAd;
class KSMediationMaxAppOpenAd;

// Passes itself as a template argument to both bases, which lets them work with the concrete type.
class KSMax : public engine::ComponentOf<KSMax, KSMediationAbstract<KSMax>> {
  public:
    static constexpr const char* kClassName = "KSMax";
    // Names the mediation SDK in LogConfig's events.
    static constexpr const char* kSdkConfigName = "MaxSdk";

    // The default units, null until InitializeMediationAds runs and possibly after it, so test
    // before use. Each non-null one is also in KSMediationAds; this class never deletes them.
    KSMediationMaxInterstitialAd* DefaultInterstitial = nullptr;
    KSMediationMaxRewardedAd* DefaultRewarded = nullptr;
    KSMediationMaxBannerAd* DefaultBanner = nullptr;
    KSMediationMaxAppOpenAd* DefaultAppOpen = nullptr;
    KSMediationMaxMrecAd* DefaultMrec = nullptr;

    std::string ModuleName() const override { return "Max"; }
    std::string RemoteConfigKey() const override { return "KSMax"; }
    std::string LogColor() const override { return "cyan"; }
    static const KSMaxSettings& Settings() { return KSMaxSettings::LoadResources(); }

    void LoadAds() override;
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

    // Also called from the consent callback, so it has to stay repeatable at any time after
    // start-up.
    void UpdateConsent();
    void InitializeMediationAds();
    // Returns null when the ad type gets no unit of its own, as with AppOpen.
    IKSMediationAd* InitializeAd(const KSAdUnit& unit);
    static bool isForCurrentPlatform(const KSAdUnit& unit);
    void LogConfig();
    void OnCrosspromoAdShow(const std::string& adType, const platform::ads::MaxAdInfo& adinfo);
    // The SDK's ad information as the SDK's advert record, field for field.
    static KSAdInfo ToKSAdInfo(const platform::ads::MaxAdInfo& adinfo);
    // These four load one kind each, where LoadAds loads every registered unit.
    void LoadInterstitials();
    void LoadRewarded();
    void LoadBanners();
    void LoadMrecs();

  protected:
    void InitializeCallbacks() override;
    void InitializeModule() override;
    void ClearInitialization() override;

  private:
    void loadAll(KSAdType kind);
    void CrosspromoImpressionValidated(const std::string& adType, const KSAdInfo& info);
    static std::string trimmed(const std::string& s);

    // Handle of the consent subscription; 0 means none is held.
    uint32_t _updateConsentCallback = 0;
    // Set once the SDK's initialized event has a subscriber, and not reset by ClearInitialization.
    bool _sdkListening = false;
};

}  // namespace Kestrio
