/*
 * Serves the MAX module's rewarded unit by passing ready, load and show calls to the SDK with the
 * unit's id, and by turning its reward notification into TriggerRewardEvent().
 */
#include "kestrio/max/KSMediationMaxRewardedAd.h"

#include "kestrio/max/KSMaxUnitEvents.h"

namespace Kestrio {

using platform::ads::MaxSdkSim;

void KSMediationMaxRewardedAd::InitializeCallbacks() {
    auto& ev = MaxSdkSim::get().rewardedEvents();
    KSMaxUnitEvents::Fullscreen(this, ev);
    // A reward counts only when its id equals AdUnitId(); the rest are dropped.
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
    MaxSdkSim::get().showRewardedAd(_adId, ShowingAdInfo.Placement());
}

}  // namespace Kestrio
