/*
 * Offers static calls, with the shows in pairs: the plain form leaves the unit open, and the
 * WithId form names the unit wanted. A show request goes from here to the manager, whose request
 * events the network modules answer, and ends in the Show() of a unit. Handlers for lasting
 * interest go on Callbacks(), while a callback passed to a show belongs to that one request.
 */
#pragma once
// The one door game code uses for adverts. Every call goes to the mediation manager (made on
// first use); callbacks arrive later, on the main loop, or never when no advert can be shown.

#include <functional>
#include <string>

#include "kestrio/mediation/KSMediationCallbacks.h"

namespace Kestrio {

class KSMediation {
  public:
    using BoolCallback = KSMediationCallbacks::BoolCallback;

    static KSMediationCallbacks& Callbacks();
    static bool IsBannerReady();
    static bool IsInterstitialReady();
    static bool IsRewardedReady();
    static bool IsMrecReady();
    static bool IsAppOpenReady();
    static float TimeSinceLastInterstitial();

    // A unit that is neither ready nor loading answers a show by starting a load, and does not
    // keep the callback; the caller has to ask again once an advert is ready.
    static void ShowInterstitial(const std::string& placementName = "default",
                                 BoolCallback displayCallback = nullptr);
    static void ShowInterstitialWithId(const std::string& unitId,
                                       const std::string& placementName = "default",
                                       BoolCallback displayCallback = nullptr);
    // The callback has no default here, unlike the display callbacks, so a caller has to pass one
    // explicitly.
    static void ShowRewarded(BoolCallback rewardedCallback,
                             const std::string& placementName = "default");
    static void ShowRewardedWithId(const std::string& unitId, BoolCallback rewardedCallback,
                                   const std::string& placementName = "default");
    static void ShowBanner(const std::string& placementName = "default");
    static void ShowBannerWithId(const std::string& unitId,
                                 const std::string& placementName = "default");
    static void HideBanner();
    static void ShowAppOpen(const std::string& placementName = "default",
                            BoolCallback displayCallback = nullptr);
    static void ShowAppOpenWithId(const std::string& unitId,
                                  const std::string& placementName = "default",
                                  BoolCallback displayCallback = nullptr);
    static void ShowMrec(const std::string& placementName = "default",
                         BoolCallback displayCallback = nullptr);
    static void ShowMrecWithId(const std::string& unitId,
                               const std::string& placementName = "default",
                               BoolCallback displayCallback = nullptr);
    static void HideMrec();
    // This class has no matching call to take a condition out again.
    static void AddAppOpenCondition(std::function<bool()> condition);
};

}  // namespace Kestrio
