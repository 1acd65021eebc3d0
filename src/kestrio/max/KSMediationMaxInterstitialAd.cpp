/*
 * Ties one interstitial unit to the SDK's interstitial calls and events.
 */
#include "kestrio/max/KSMediationMaxInterstitialAd.h"

#include "kestrio/max/KSMaxUnitEvents.h"

namespace Kestrio {

using platform::ads::MaxSdkSim;

void KSMediationMaxInterstitialAd::InitializeCallbacks() {
    auto& ev = MaxSdkSim::get().interstitialEvents();
    KSMaxUnitEvents::Fullscreen(this, ev);
    // Fullscreen already handles payments for this unit's id; this extra subscriber only logs
    // those for others. With units "a" and "b", a payment for "b" makes "a" log "Not the same ids
    // : b - a".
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

}  // namespace Kestrio
