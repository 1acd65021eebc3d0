/*
 * Runs a banner through one view that InitializeCallbacks makes and wires, so that call must come
 * before any load, show or hide.
 */
#include "kestrio/googleads/KSGoogleAdsBannerAd.h"

#include "kestrio/googleads/KSGoogleAdsUnitSupport.h"

namespace Kestrio {

using namespace googleads_detail;

void KSGoogleAdsBannerAd::InitializeCallbacks() {
    const KSGoogleAdsSettings& s = KSGoogleAds::Settings();
    _bannerView = sdk().CreateBannerView(_adId, bannerSize(s.BannerType), s.BannerPosition);
    wireView(this, *_bannerView, [this] {
        if (_isFirstLoad) {
            // The view shows itself as it loads; the banner waits for a request.
            _bannerView->Hide();
            // Cleared on the first load, so later loads leave the view's visibility alone.
            _isFirstLoad = false;
        }
        TriggerLoadedEvent(viewRecord(this, *_bannerView));
        // Checked on each load, after the loaded event has gone out.
        if (manager().IsShowBannerRequested) {
            Show("default", nullptr);
        }
    });
}

void KSGoogleAdsBannerAd::LoadAd() {
    GoogleAdRequest request;
    request.keywords.insert(_adId);
    _bannerView->LoadAd(request);
}

void KSGoogleAdsBannerAd::ShowAd() {
    _bannerView->Show();
}

void KSGoogleAdsBannerAd::HideAd() {
    _bannerView->Hide();
}

}  // namespace Kestrio
