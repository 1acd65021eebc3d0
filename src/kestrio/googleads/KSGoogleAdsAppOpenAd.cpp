/*
 * Loads and shows one app-open advert at a time, with readiness tied to an expiry set on each
 * successful load.
 */
#include "kestrio/googleads/KSGoogleAdsAppOpenAd.h"

#include "engine/core/Log.h"
#include "kestrio/googleads/KSGoogleAdsUnitSupport.h"

namespace Kestrio {

using namespace googleads_detail;

bool KSGoogleAdsAppOpenAd::IsReady() const {
    // The comparison is strict: an advert loaded at 09:00 stops being ready at exactly 13:00.
    return canShow(_appOpenAd) && sdk().Now() < _expireTime;
}

void KSGoogleAdsAppOpenAd::LoadImpl() {
    engine::Log::debug("Loading the app open ad.");
    loadFullscreen(this, _appOpenAd, AdFormat::AppOpen,
                   [this] { _expireTime = sdk().Now() + kLifetime; });
}

void KSGoogleAdsAppOpenAd::ShowAd() {
    if (!_appOpenAd) {
        nothingToShow();
        return;
    }
    _appOpenAd->Show();
}

}  // namespace Kestrio
