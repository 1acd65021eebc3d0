/*
 * Ties one app-open unit to the SDK's app-open calls, passing its _adId to each.
 */
#include "kestrio/max/KSMediationMaxAppOpenAd.h"

#include "kestrio/max/KSMaxUnitEvents.h"

namespace Kestrio {

using platform::ads::MaxSdkSim;

void KSMediationMaxAppOpenAd::InitializeCallbacksImpl() {
    KSMaxUnitEvents::Fullscreen(this, MaxSdkSim::get().appOpenEvents());
}

// Reached from the Fullscreen handler for this unit's id only, after TriggerDisplayFailedEvent.
void KSMediationMaxAppOpenAd::OnDisplayFailed(const platform::ads::MaxErrorInfo& error) {
    log("App open display failed: code " + std::to_string(error.code) + ", " + error.message);
}

bool KSMediationMaxAppOpenAd::IsReady() const {
    return MaxSdkSim::get().isAppOpenAdReady(_adId);
}

void KSMediationMaxAppOpenAd::LoadImpl() {
    MaxSdkSim::get().loadAppOpenAd(_adId);
}

// Unlike the interstitial, no placement is handed to the SDK here.
void KSMediationMaxAppOpenAd::ShowAd() {
    MaxSdkSim::get().showAppOpenAd(_adId);
}

}  // namespace Kestrio
