// The leaves of the MAX module's five units: the SDK calls behind load, show and hide, and the
// SDK notifications each unit passes on.

#include "engine/core/Log.h"
#include "kestrio/max/KSMaxUnitEvents.h"
#include "kestrio/max/KSMediationMaxAppOpenAd.h"
#include "kestrio/max/KSMediationMaxBannerAd.h"
#include "kestrio/max/KSMediationMaxInterstitialAd.h"
#include "kestrio/max/KSMediationMaxMrecAd.h"
#include "kestrio/max/KSMediationMaxRewardedAd.h"

namespace Kestrio {

using platform::ads::MaxSdkSim;
using platform::ads::MaxViewPosition;

// --- interstitial ---

void KSMediationMaxInterstitialAd::InitializeCallbacks() {
    auto& ev = MaxSdkSim::get().interstitialEvents();
    KSMaxUnitEvents::Fullscreen(this, ev);
    // A paid notice leads only to a log line here, written when the id is not this unit's. With
    // interstitial units "a" and "b" both listening, a notice for "a" makes the handler of "b" log
    // both ids.
    ev.revenuePaid.add([this](const std::string& id, const platform::ads::MaxAdInfo&) {
        if (id != AdUnitId()) {
            log("Not the same ids : " + id + " - " + AdUnitId());
        }
    });
}

bool KSMediationMaxInterstitialAd::IsReady() const {
    return MaxSdkSim::get().isInterstitialReady(_adId);
}

void KSMediationMaxInterstitialAd::LoadImpl() {
    MaxSdkSim::get().loadInterstitial(_adId);
}

void KSMediationMaxInterstitialAd::ShowAd(const std::string& placementName) {
    MaxSdkSim::get().showInterstitial(_adId, placementName);
}

// --- rewarded ---

void KSMediationMaxRewardedAd::InitializeCallbacks() {
    auto& ev = MaxSdkSim::get().rewardedEvents();
    KSMaxUnitEvents::Fullscreen(this, ev);
    // The id check keeps a reward earned on another rewarded unit from being credited to this one.
    ev.rewardReceived.add([this](const std::string& id, const platform::ads::MaxAdInfo&) {
        if (id == AdUnitId()) {
            TriggerRewardEvent();
        }
    });
}

bool KSMediationMaxRewardedAd::IsReady() const {
    return MaxSdkSim::get().isRewardedAdReady(_adId);
}

void KSMediationMaxRewardedAd::LoadImpl() {
    MaxSdkSim::get().loadRewardedAd(_adId);
}

void KSMediationMaxRewardedAd::ShowAd() {
    // Show() fills ShowingAdInfo before it calls ShowImpl(), so Placement() is the requested name,
    // or "default" for an empty one.
    MaxSdkSim::get().showRewardedAd(_adId, ShowingAdInfo.Placement());
}

// --- app-open ---

void KSMediationMaxAppOpenAd::InitializeCallbacksImpl() {
    KSMaxUnitEvents::Fullscreen(this, MaxSdkSim::get().appOpenEvents());
}

// Adds the SDK's code and message to the log and changes no state of the unit.
void KSMediationMaxAppOpenAd::OnDisplayFailed(const platform::ads::MaxErrorInfo& error) {
    log("App open display failed: code " + std::to_string(error.code) + ", " + error.message);
}

bool KSMediationMaxAppOpenAd::IsReady() const {
    return MaxSdkSim::get().isAppOpenAdReady(_adId);
}

void KSMediationMaxAppOpenAd::LoadImpl() {
    MaxSdkSim::get().loadAppOpenAd(_adId);
}

void KSMediationMaxAppOpenAd::ShowAd() {
    // No placement goes to the SDK here, unlike the interstitial and rewarded calls; the name
    // stays in ShowingAdInfo.
    MaxSdkSim::get().showAppOpenAd(_adId);
}

// --- banner ---

void KSMediationMaxBannerAd::InitializeCallbacks() {
    auto& ev = MaxSdkSim::get().bannerEvents();
    KSMaxUnitEvents::Common(this, ev);
    // On top of the common notices, a failed load with this unit's id writes the SDK's message as
    // a warning. This handler leaves the state of the unit alone.
    ev.loadFailed.add([this](const std::string& id, const platform::ads::MaxErrorInfo& e) {
        if (id == AdUnitId()) {
            engine::Log::warn("[{}] {}", MediationInstance().ModuleName(), e.message);
        }
    });
}

void KSMediationMaxBannerAd::LoadAd() {
    MaxSdkSim& sdk = MaxSdkSim::get();
    if (!_isCreated) {
        // A new banner view loads, and refreshes, by itself.
        sdk.createBanner(_adId, MaxViewPosition::BottomCenter);
        sdk.setBannerBackgroundColor(_adId, {0, 0, 0, 1});
        // Nothing in these methods clears the flag, and HideAd() only hides the view, so later
        // calls take the reload path below.
        _isCreated = true;
        return;
    }
    // The view exists by now, so it is loaded again in place. Automatic refresh is stopped before
    // the explicit load and started after it, which keeps the timed refresh apart from this
    // request.
    sdk.stopBannerAutoRefresh(_adId);
    sdk.loadBanner(_adId);
    sdk.startBannerAutoRefresh(_adId);
}

void KSMediationMaxBannerAd::ShowAd() {
    MaxSdkSim& sdk = MaxSdkSim::get();
    // The placement is set before the view appears, so the showing starts under the requested
    // name.
    sdk.setBannerPlacement(_adId, ShowingAdInfo.Placement());
    sdk.showBanner(_adId);
}

void KSMediationMaxBannerAd::HideAd() {
    MaxSdkSim::get().hideBanner(_adId);
}

// --- MREC ---

void KSMediationMaxMrecAd::InitializeCallbacks() {
    KSMaxUnitEvents::Common(this, MaxSdkSim::get().mrecEvents());
}

void KSMediationMaxMrecAd::LoadImpl() {
    MaxSdkSim::get().createMRec(_adId, MaxViewPosition::Centered);
}

void KSMediationMaxMrecAd::ShowAd() {
    MaxSdkSim& sdk = MaxSdkSim::get();
    sdk.setMRecPlacement(_adId, ShowingAdInfo.Placement());
    sdk.showMRec(_adId);
}

void KSMediationMaxMrecAd::HideAd() {
    MaxSdkSim::get().hideMRec(_adId);
}

// Reloads the view LoadImpl() made instead of creating another, in the same stop, load, start
// order as the banner's later loads.
void KSMediationMaxMrecAd::UpdateAutoRefresh() {
    MaxSdkSim& sdk = MaxSdkSim::get();
    sdk.stopMRecAutoRefresh(_adId);
    sdk.loadMRec(_adId);
    sdk.startMRecAutoRefresh(_adId);
}

}  // namespace Kestrio
