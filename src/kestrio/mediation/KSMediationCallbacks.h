#pragma once
// The mediation manager's event hub: the request events the manager raises for the ad network
// modules to serve, and the notifications their ad units raise back.

#include <functional>
#include <string>

#include "kestrio/core/KSModuleCallbacks.h"
#include "kestrio/mediation/KSAdInfo.h"

namespace Kestrio {

class KSMediationCallbacks : public KSModuleCallbacks {
  public:
    using BoolCallback = std::function<void(bool)>;
    using InfoEvent = KSEvent<const KSAdInfo&>;
    using ImpressionEvent = KSEvent<const std::string&, const KSAdInfo&>;

    KSMediationCallbacks() = default;
    KSMediationCallbacks(const KSMediationCallbacks&) = delete;
    KSMediationCallbacks& operator=(const KSMediationCallbacks&) = delete;

    // Set up by a network module that starts loading adverts when asked.
    std::function<void()> InitializeAds;

    // --- requests ---
    KSEvent<const std::string&> ShowBanner;
    KSEvent<const std::string&, const std::string&> ShowSpecificBanner;
    KSEvent<> HideBanner;
    KSEvent<BoolCallback, const std::string&> ShowInterstitial;
    KSEvent<BoolCallback, const std::string&, const std::string&> ShowSpecificInterstitial;
    KSEvent<BoolCallback, const std::string&> ShowRewarded;
    KSEvent<BoolCallback, const std::string&, const std::string&> ShowSpecificRewarded;
    KSEvent<BoolCallback, const std::string&> ShowAppOpen;
    KSEvent<BoolCallback, const std::string&, const std::string&> ShowSpecificAppOpen;
    KSEvent<BoolCallback, const std::string&> ShowMrec;
    KSEvent<BoolCallback, const std::string&, const std::string&> ShowSpecificMrec;
    KSEvent<> HideMrec;

    // --- banner ---
    InfoEvent OnBannerAdLoaded;
    // A displayed banner is a loaded one: both names are one subscriber list.
    InfoEvent& OnBannerAdDisplayed = OnBannerAdLoaded;
    InfoEvent OnBannerAdClicked;
    ImpressionEvent OnBannerAdImpression;
    KSEvent<> OnBannerAdFailedToLoad;

    // --- interstitial ---
    InfoEvent OnInterstitialAdLoaded;
    InfoEvent OnInterstitialAdDisplayed;
    InfoEvent OnInterstitialClosed;
    InfoEvent OnInterstitialAdClicked;
    ImpressionEvent OnInterstitialAdImpression;
    KSEvent<> OnInterstitialAdFailedToLoad;
    InfoEvent OnInterstitialAdFailedToDisplay;

    // --- rewarded ---
    InfoEvent OnRewardedAdLoaded;
    InfoEvent OnRewardedAdDisplayed;
    InfoEvent OnRewardedAdClosed;
    InfoEvent OnRewardedAdClicked;
    ImpressionEvent OnRewardedAdImpression;
    KSEvent<> OnRewardedAdFailedToLoad;
    InfoEvent OnRewardedAdFailedToDisplay;
    InfoEvent OnRewardedAdRewardReceived;

    // --- app open ---
    InfoEvent OnAppOpenAdLoaded;
    InfoEvent OnAppOpenDisplayed;
    InfoEvent OnAppOpenClosed;
    InfoEvent& OnAppOpenAdClosed = OnAppOpenClosed;
    InfoEvent OnAppOpenAdClicked;
    ImpressionEvent OnAppOpenAdImpression;
    KSEvent<> OnAppOpenAdFailedToLoad;
    InfoEvent OnAppOpenAdFailedToDisplay;

    // --- MREC ---
    InfoEvent OnMrecAdLoaded;
    InfoEvent OnMrecAdDisplayed;
    InfoEvent OnMrecAdClosed;
    InfoEvent OnMrecAdClicked;
    ImpressionEvent OnMrecAdImpression;
    KSEvent<> OnMrecAdFailedToLoad;

    ImpressionEvent OnCrosspromoAdImpression;

    void Clear() override;
};

}  // namespace Kestrio
