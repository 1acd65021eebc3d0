/*
 * Starts the ad SDK once, with its options applied before the start call, then stores and
 * announces the status when the completion arrives.
 */
#include "kestrio/googleads/KSGoogleMobileAdsSDK.h"

#include "engine/core/Engine.h"
#include "kestrio/googleads/KSGoogleUMPSettings.h"

namespace Kestrio {

void KSGoogleMobileAdsSDK::onCreate() {
    if (!transform().parent()) {
        engine::Engine::get().keepAcrossLoads(&gameObject());
    }
}

void KSGoogleMobileAdsSDK::Initialize() {
    if (_initializationRequested) {
        return;
    }
    // Set before the start call, so a second call is turned away even while the first is still
    // pending.
    _initializationRequested = true;
    platform::ads::GoogleAdsSdkSim& sdk = platform::ads::GoogleAdsSdkSim::get();
    sdk.SetRaiseAdEventsOnMainThread(true);
    const KSGoogleUMPSettings& ump = KSGoogleUMPSettings::LoadResources();
    if (ump.TestMode && !ump.TestDeviceID.empty()) {
        sdk.SetRequestConfiguration({{ump.TestDeviceID}});
    }
    engine::Ref<KSGoogleMobileAdsSDK> self(this);
    sdk.Initialize([self](const Status& status) {
        if (!self) {
            return;
        }
        self->_initializationStatus = status;
        // Set before the event fires, so handlers already see IsInitialized as true.
        self->_isInitialized = true;
        (*self->_onInitializationComplete)(status);
    });
}

}  // namespace Kestrio
