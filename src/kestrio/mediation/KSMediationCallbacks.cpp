/*
 * Empties the mediation hub: the inherited events, the initialisation hook, the requests and the
 * notifications. The lists are written out by hand, so an event added to the class has to be added
 * here too, or its subscribers survive a Clear.
 */
#include "kestrio/mediation/KSMediationCallbacks.h"

namespace Kestrio {

void KSMediationCallbacks::Clear() {
    KSModuleCallbacks::Clear();
    // A plain std::function rather than an event, so it is emptied by assignment; calling it while
    // empty throws std::bad_function_call.
    InitializeAds = nullptr;
    ShowBanner.clear();
    ShowSpecificBanner.clear();
    HideBanner.clear();
    ShowInterstitial.clear();
    ShowSpecificInterstitial.clear();
    ShowRewarded.clear();
    ShowSpecificRewarded.clear();
    ShowAppOpen.clear();
    ShowSpecificAppOpen.clear();
    ShowMrec.clear();
    ShowSpecificMrec.clear();
    HideMrec.clear();
    // The notifications are split into three loops because each signature is a separate KSEvent
    // type. OnBannerAdDisplayed and OnAppOpenAdClosed are references to OnBannerAdLoaded and
    // OnAppOpenClosed, so clearing those two covers them.
    for (InfoEvent* e : {&OnBannerAdLoaded,
                         &OnBannerAdClicked,
                         &OnInterstitialAdLoaded,
                         &OnInterstitialAdDisplayed,
                         &OnInterstitialClosed,
                         &OnInterstitialAdClicked,
                         &OnInterstitialAdFailedToDisplay,
                         &OnRewardedAdLoaded,
                         &OnRewardedAdDisplayed,
                         &OnRewardedAdClosed,
                         &OnRewardedAdClicked,
                         &OnRewardedAdFailedToDisplay,
                         &OnRewardedAdRewardReceived,
                         &OnAppOpenAdLoaded,
                         &OnAppOpenDisplayed,
                         &OnAppOpenClosed,
                         &OnAppOpenAdClicked,
                         &OnAppOpenAdFailedToDisplay,
                         &OnMrecAdLoaded,
                         &OnMrecAdDisplayed,
                         &OnMrecAdClosed,
                         &OnMrecAdClicked}) {
        e->clear();
    }
    for (ImpressionEvent* e :
         {&OnBannerAdImpression, &OnInterstitialAdImpression, &OnRewardedAdImpression,
          &OnAppOpenAdImpression, &OnMrecAdImpression, &OnCrosspromoAdImpression}) {
        e->clear();
    }
    for (KSEvent<>* e :
         {&OnBannerAdFailedToLoad, &OnInterstitialAdFailedToLoad, &OnRewardedAdFailedToLoad,
          &OnAppOpenAdFailedToLoad, &OnMrecAdFailedToLoad}) {
        e->clear();
    }
}

}  // namespace Kestrio
