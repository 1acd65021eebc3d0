/*
 * Declares the ad units as thin subclasses of the mediation bases, which are handed both the unit
 * and the module class as template arguments. The bases call down into the overrides to load, show
 * and hide, and the units report back through inherited triggers. Full-screen units hold an advert
 * that changes with each load, while view units hold one view and a first-load flag.
 */
#pragma once
// The Google Ads module's five units: full-screen adverts are objects the SDK hands back per
// load; banners and MRECs are views made once when the unit is created.

#include <chrono>
#include <memory>

#include "kestrio/googleads/KSGoogleAds.h"
#include "kestrio/mediation/KSMediationAdAppOpenAbstract.h"
#include "kestrio/mediation/KSMediationAdBannerAbstract.h"
#include "kestrio/mediation/KSMediationAdInterstitialAbstract.h"
#include "kestrio/mediation/KSMediationAdMrecAbstract.h"
#include "kestrio/mediation/KSMediationAdRewardedAbstract.h"
#include "platform/ads/GoogleAdsSdkSim.h"

namespace Kestrio {

// Holds at most one interstitial; starting a load gives up the current one, even if it was never
// shown.
class KSGoogleAdsInterstitialAd
    : public engine::ComponentOf<KSGoogleAdsInterstitialAd,
                                 KSMediationAdInterstitialAbstract<KSGoogleAdsInterstitialAd,
                                                                   KSGoogleAds>> {
  public:
    static constexpr const char* kClassName = "KSGoogleAdsInterstitialAd";
    // Empty because there is no advert to wire yet: callbacks are attached to each one when its
    // load completes.
    void InitializeCallbacks() override {}
    bool IsReady() const override;
    std::shared_ptr<platform::ads::GoogleFullscreenAd> _interstitialAd;

  protected:
    void LoadImpl() override;
    void ShowAd(const std::string& placementName) override;
};

// Follows the interstitial's load cycle, but its show call also passes a callback that raises the
// reward event.
class KSGoogleAdsRewardedAd
    : public engine::ComponentOf<KSGoogleAdsRewardedAd,
                                 KSMediationAdRewardedAbstract<KSGoogleAdsRewardedAd, KSGoogleAds>> {
  public:
    static constexpr const char* kClassName = "KSGoogleAdsRewardedAd";
    void InitializeCallbacks() override {}
    bool IsReady() const override;
    std::shared_ptr<platform::ads::GoogleFullscreenAd> _rewardedAd;

  protected:
    void LoadImpl() override;
    void ShowAd() override;
};

// Adds an age limit to the usual readiness test, so a loaded advert can stop being ready without
// being shown.
class KSGoogleAdsAppOpenAd
    : public engine::ComponentOf<KSGoogleAdsAppOpenAd,
                                 KSMediationAdAppOpenAbstract<KSGoogleAdsAppOpenAd, KSGoogleAds>> {
  public:
    static constexpr const char* kClassName = "KSGoogleAdsAppOpenAd";
    // An app-open advert is offered for this long after it loads.
    static constexpr std::chrono::hours kLifetime{4};
    bool IsReady() const override;
    std::shared_ptr<platform::ads::GoogleFullscreenAd> _appOpenAd;
    // Load time plus kLifetime, set on each successful load. The epoch default counts as expired.
    std::chrono::system_clock::time_point _expireTime{};

  protected:
    void LoadImpl() override;
    void ShowAd() override;
};

// Overrides LoadAd where the other units override LoadImpl, and shows itself after a load if the
// manager has a banner request standing.
class KSGoogleAdsBannerAd
    : public engine::ComponentOf<KSGoogleAdsBannerAd,
                                 KSMediationAdBannerAbstract<KSGoogleAdsBannerAd, KSGoogleAds>> {
  public:
    static constexpr const char* kClassName = "KSGoogleAdsBannerAd";
    void InitializeCallbacks() override;
    std::shared_ptr<platform::ads::GoogleBannerView> _bannerView;
    // True until the first load completes, whose handler hides the view and clears this; failed
    // loads leave it set.
    bool _isFirstLoad = true;

  protected:
    void LoadAd() override;
    void ShowAd() override;
    void HideAd() override;
};

// Shares the banner's view handling, but has a fixed size and leaves showing to an explicit call.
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
    // Only logs that auto refresh is unsupported; no state changes.
    void UpdateAutoRefresh() override;
};

}  // namespace Kestrio
