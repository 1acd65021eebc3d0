/*
 * Loads, checks and shows the single interstitial held in _interstitialAd.
 */
#include "kestrio/googleads/KSGoogleAdsInterstitialAd.h"

#include "kestrio/googleads/KSGoogleAdsUnitSupport.h"

namespace Kestrio {

using namespace googleads_detail;

bool KSGoogleAdsInterstitialAd::IsReady() const {
    return canShow(_interstitialAd);
}

void KSGoogleAdsInterstitialAd::LoadImpl() {
    loadFullscreen(this, _interstitialAd, AdFormat::Interstitial);
}

void KSGoogleAdsInterstitialAd::ShowAd(const std::string&) {
    // The slot is empty until a load succeeds, and again from the start of the next load.
    if (!_interstitialAd) {
        nothingToShow();
        return;
    }
    _interstitialAd->Show();
}

}  // namespace Kestrio
