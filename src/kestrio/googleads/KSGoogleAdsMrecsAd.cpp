/*
 * Runs an MREC through a single view, which InitializeCallbacks has to create before the load,
 * show and hide methods use it.
 */
#include "kestrio/googleads/KSGoogleAdsMrecsAd.h"

#include "kestrio/googleads/KSGoogleAdsUnitSupport.h"

namespace Kestrio {

using namespace googleads_detail;

void KSGoogleAdsMrecsAd::InitializeCallbacks() {
    _bannerView = sdk().CreateBannerView(_adId, GoogleAdSize::MediumRectangle(),
                                         KSGoogleAds::Settings().MrecPosition);
    wireView(this, *_bannerView, [this] {
        // Later loads keep whatever visibility ShowAd or HideAd left.
        if (_isFirstLoad) {
            _bannerView->Hide();
            _isFirstLoad = false;
        }
        // Unlike the banner, no show request is checked here, so a load does not show the view.
        TriggerLoadedEvent(viewRecord(this, *_bannerView));
    });
}

void KSGoogleAdsMrecsAd::LoadImpl() {
    GoogleAdRequest request;
    request.keywords.insert(_adId);
    _bannerView->LoadAd(request);
}

void KSGoogleAdsMrecsAd::ShowAd() {
    _bannerView->Show();
}

void KSGoogleAdsMrecsAd::HideAd() {
    _bannerView->Hide();
}

void KSGoogleAdsMrecsAd::UpdateAutoRefresh() {
    log("Auto Refresh is not supported for Google Ads");
}

}  // namespace Kestrio
