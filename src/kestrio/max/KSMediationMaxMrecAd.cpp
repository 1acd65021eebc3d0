/*
 * Drives one MREC view, which is created by loading, then shown, hidden or refreshed by id.
 */
#include "kestrio/max/KSMediationMaxMrecAd.h"

#include "kestrio/max/KSMaxUnitEvents.h"

namespace Kestrio {

using platform::ads::MaxSdkSim;
using platform::ads::MaxViewPosition;

void KSMediationMaxMrecAd::InitializeCallbacks() {
    // Common rather than Fullscreen, so displayed, hidden and display-failed events are not
    // listened to.
    KSMaxUnitEvents::Common(this, MaxSdkSim::get().mrecEvents());
}

void KSMediationMaxMrecAd::LoadImpl() {
    // Loading means creating the view; the explicit loadMRec call is in UpdateAutoRefresh.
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

void KSMediationMaxMrecAd::UpdateAutoRefresh() {
    MaxSdkSim& sdk = MaxSdkSim::get();
    // Stops automatic refresh first so it cannot overlap the explicit load.
    sdk.stopMRecAutoRefresh(_adId);
    sdk.loadMRec(_adId);
    sdk.startMRecAutoRefresh(_adId);
}

}  // namespace Kestrio
