/*
 * Drives one SDK banner view: the first load creates it, later loads refresh it by hand, and
 * showing or hiding acts on the existing view.
 */
#include "kestrio/max/KSMediationMaxBannerAd.h"

#include "engine/core/Log.h"
#include "kestrio/max/KSMaxUnitEvents.h"

namespace Kestrio {

using platform::ads::MaxSdkSim;
using platform::ads::MaxViewPosition;

void KSMediationMaxBannerAd::InitializeCallbacks() {
    auto& ev = MaxSdkSim::get().bannerEvents();
    KSMaxUnitEvents::Common(this, ev);
    // A second subscriber beside the one from Common, which triggers the failure event but drops
    // the error; this one logs its message.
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
        _isCreated = true;
        return;
    }
    // Automatic refresh is paused around the explicit load so that the two do not overlap, then
    // resumed.
    sdk.stopBannerAutoRefresh(_adId);
    sdk.loadBanner(_adId);
    sdk.startBannerAutoRefresh(_adId);
}

void KSMediationMaxBannerAd::ShowAd() {
    MaxSdkSim& sdk = MaxSdkSim::get();
    // The placement is set before the view is shown, so the showing is counted under it.
    sdk.setBannerPlacement(_adId, ShowingAdInfo.Placement());
    sdk.showBanner(_adId);
}

void KSMediationMaxBannerAd::HideAd() {
    MaxSdkSim::get().hideBanner(_adId);
}

}  // namespace Kestrio
