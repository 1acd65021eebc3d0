/*
 * Implements the five ad units on top of the Google ad SDK, in two patterns. Interstitial,
 * rewarded and app-open units go through loadFullscreen, which empties the unit's slot, requests a
 * new advert and, when it arrives, stores it and ties its callbacks to the unit's triggers. Banner
 * and MREC units instead create one view in InitializeCallbacks, wire it once with wireView and
 * reuse it for each load, so that method has to run before the others touch the view. Results
 * reach the mediation base classes through the Trigger methods.
 */
#include "kestrio/googleads/KSGoogleAdsUnits.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace Kestrio {

namespace {

using platform::ads::AdFormat;
using platform::ads::GoogleAdError;
using platform::ads::GoogleAdRequest;
using platform::ads::GoogleAdsSdkSim;
using platform::ads::GoogleAdSize;
using platform::ads::GoogleFullscreenAd;

platform::ads::GoogleAdsSdkSim& sdk() {
    return GoogleAdsSdkSim::get();
}

// The load of a full-screen unit: the old advert goes, a new one is asked for, and what comes
// back is wired to the unit's triggers. A completion that finds the unit no longer loading is
// ignored.
template <class U>
void loadFullscreen(U* unit, std::shared_ptr<GoogleFullscreenAd>& slot, AdFormat format,
                    std::function<void()> onLoaded = nullptr) {
    // From here until a load succeeds the slot is empty, so IsReady is false and a failed load
    // leaves no old advert behind.
    if (slot) {
        slot->Destroy();
        slot.reset();
    }
    GoogleAdRequest request;
    if (format != AdFormat::AppOpen) {
        request.keywords.insert(unit->AdUnitId());
    }
    engine::Ref<U> self(unit);
    // This points at a member of the unit itself, so the completion must test self before writing
    // through it.
    std::shared_ptr<GoogleFullscreenAd>* held = &slot;
    auto done = [self, held, onLoaded](std::shared_ptr<GoogleFullscreenAd> ad,
                                       std::optional<GoogleAdError> error) {
        if (!self) {
            return;
        }
        if (ad && !error) {
            *held = ad;
            // Runs once the slot is filled but before the loaded event, so a listener that calls
            // IsReady on an app-open unit sees the new expiry.
            if (onLoaded) {
                onLoaded();
            }
            // The paid and opened callbacks keep their own copies of this record, so they report
            // the response info as it stood at load time.
            KSAdInfo record = KSGoogleAds::ToKSAdInfo(self->AdUnitId(), self->AdType(),
                                                      "default", ad->GetResponseInfo());
            U* u = self.get();
            ad->OnAdClicked = [u] { u->TriggerClickedEvent(); };
            ad->OnAdPaid = [u, record](platform::ads::GoogleAdValue) {
                u->TriggerImpressionEvent(record);
            };
            ad->OnAdFullScreenContentOpened = [u, record] { u->TriggerDisplayedEvent(record); };
            ad->OnAdFullScreenContentClosed = [u] { u->TriggerClosedEvent(); };
            ad->OnAdFullScreenContentFailed = [u](GoogleAdError) {
                u->TriggerDisplayFailedEvent();
            };
            // Comes last, so a listener that shows the advert at once finds it stored and its
            // callbacks attached.
            u->TriggerLoadedEvent(record);
        } else if (self->IsLoading()) {
            self->TriggerLoadFailedEvent();
        }
    };
    switch (format) {
        case AdFormat::Interstitial:
            sdk().LoadInterstitial(unit->AdUnitId(), request, done);
            break;
        case AdFormat::Rewarded:
            sdk().LoadRewarded(unit->AdUnitId(), request, done);
            break;
        // App-open lands here; its load call also takes the screen orientation, read at the time
        // of the request.
        default:
            sdk().LoadAppOpen(unit->AdUnitId(), GoogleAdsSdkSim::CurrentOrientation(), request,
                              done);
            break;
    }
}

bool canShow(const std::shared_ptr<GoogleFullscreenAd>& ad) {
    return ad && ad->CanShowAd();
}

GoogleAdSize bannerSize(BannerType type) {
    switch (type) {
        case BannerType::LeaderBoard: return GoogleAdSize::Leaderboard();
        case BannerType::IABBanner: return GoogleAdSize::IABBanner();
        case BannerType::AdaptiveWidth:
            return GoogleAdSize::AnchoredAdaptive(GoogleAdsSdkSim::CurrentOrientation(),
                                                  GoogleAdSize::kFullWidth);
        // Leaves the switch for the shared return below, which also serves a value outside the
        // enum.
        case BannerType::Banner: break;
    }
    return GoogleAdSize::Banner();
}

// A view's load failure counts only while the unit waits for a load.
template <class U>
void wireView(U* unit, platform::ads::GoogleBannerView& view, std::function<void()> onLoaded) {
    view.OnBannerAdLoaded = std::move(onLoaded);
    view.OnBannerAdLoadFailed = [unit](GoogleAdError) {
        if (unit->IsLoading()) {
            unit->TriggerLoadFailedEvent();
        }
    };
    view.OnAdPaid = [unit](platform::ads::GoogleAdValue) {
        KSAdInfo record;
        // Only the unit id is filled in; the other fields keep their defaults, unlike the records
        // built by ToKSAdInfo.
        record.AdUnitIdentifier = unit->AdUnitId();
        unit->TriggerImpressionEvent(record);
    };
    view.OnAdClicked = [unit] { unit->TriggerClickedEvent(); };
}

template <class U>
KSAdInfo viewRecord(U* unit, const platform::ads::GoogleBannerView& view) {
    // The view's response info is optional, so an empty one stands in when there is none.
    return KSGoogleAds::ToKSAdInfo(unit->AdUnitId(), unit->AdType(), "default",
                                   view.GetResponseInfo().value_or(
                                       platform::ads::GoogleResponseInfo{}));
}

}  // namespace

// --- interstitial ---

bool KSGoogleAdsInterstitialAd::IsReady() const {
    return canShow(_interstitialAd);
}

void KSGoogleAdsInterstitialAd::LoadImpl() {
    loadFullscreen(this, _interstitialAd, AdFormat::Interstitial);
}

void KSGoogleAdsInterstitialAd::ShowAd(const std::string&) {
    if (_interstitialAd) {
        _interstitialAd->Show();
    }
}

// --- rewarded ---

bool KSGoogleAdsRewardedAd::IsReady() const {
    return canShow(_rewardedAd);
}

void KSGoogleAdsRewardedAd::LoadImpl() {
    engine::Log::debug("Loading the rewarded ad.");
    loadFullscreen(this, _rewardedAd, AdFormat::Rewarded);
}

void KSGoogleAdsRewardedAd::ShowAd() {
    if (_rewardedAd) {
        // The reward callback may run after the unit is gone, so it holds a Ref and tests it
        // before paying out.
        engine::Ref<KSGoogleAdsRewardedAd> self(this);
        _rewardedAd->Show([self] {
            if (self) {
                self->TriggerRewardEvent();
            }
        });
    }
}

// --- app-open ---

bool KSGoogleAdsAppOpenAd::IsReady() const {
    // With a four-hour lifetime, an advert loaded at 09:00 is ready at 12:59 and no longer at
    // 13:00, even if the SDK would still show it.
    return canShow(_appOpenAd) && sdk().Now() < _expireTime;
}

void KSGoogleAdsAppOpenAd::LoadImpl() {
    engine::Log::debug("Loading the app open ad.");
    // The expiry moves only when a load succeeds. After a failure the old time stays, but the slot
    // is empty, so IsReady is false anyway.
    loadFullscreen(this, _appOpenAd, AdFormat::AppOpen,
                   [this] { _expireTime = sdk().Now() + kLifetime; });
}

void KSGoogleAdsAppOpenAd::ShowAd() {
    if (_appOpenAd) {
        _appOpenAd->Show();
    }
}

// --- banner ---

void KSGoogleAdsBannerAd::InitializeCallbacks() {
    const KSGoogleAdsSettings& s = KSGoogleAds::Settings();
    _bannerView = sdk().CreateBannerView(_adId, bannerSize(s.BannerType), s.BannerPosition);
    wireView(this, *_bannerView, [this] {
        if (_isFirstLoad) {
            // The view shows itself as it loads; the banner waits for a request.
            _bannerView->Hide();
            // Later loads skip the hide, so a banner already on screen is not taken down by new
            // content.
            _isFirstLoad = false;
        }
        TriggerLoadedEvent(viewRecord(this, *_bannerView));
        // Tested after the hide and the loaded event, so a banner asked for before its first load
        // finished is still shown.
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

// --- MREC ---

void KSGoogleAdsMrecsAd::InitializeCallbacks() {
    _bannerView = sdk().CreateBannerView(_adId, GoogleAdSize::MediumRectangle(),
                                         KSGoogleAds::Settings().MrecPosition);
    wireView(this, *_bannerView, [this] {
        // As with the banner, only the first load hides the view; after that ShowAd and HideAd
        // decide.
        if (_isFirstLoad) {
            _bannerView->Hide();
            _isFirstLoad = false;
        }
        // No show request is looked up here, so loading alone never shows the MREC.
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
