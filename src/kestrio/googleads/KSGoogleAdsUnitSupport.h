#pragma once
// What the Google Ads module's units share: the load of a full-screen advert object wired to the
// unit's triggers, and the wiring of a banner or MREC view.

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Ref.h"
#include "kestrio/googleads/KSGoogleAds.h"
#include "kestrio/googleads/KSGoogleAdsSettings.h"
#include "platform/ads/GoogleAdsSdkSim.h"

namespace Kestrio::googleads_detail {

using platform::ads::AdFormat;
using platform::ads::GoogleAdError;
using platform::ads::GoogleAdRequest;
using platform::ads::GoogleAdsSdkSim;
using platform::ads::GoogleAdSize;
using platform::ads::GoogleFullscreenAd;

inline platform::ads::GoogleAdsSdkSim& sdk() {
    return GoogleAdsSdkSim::get();
}

// The load of a full-screen unit: the old advert goes, a new one is asked for, and what comes
// back is wired to the unit's triggers. A completion that finds the unit no longer loading is
// ignored.
template <class U>
void loadFullscreen(U* unit, std::shared_ptr<GoogleFullscreenAd>& slot, AdFormat format,
                    std::function<void()> onLoaded = nullptr) {
    if (slot) {
        slot->Destroy();
        slot.reset();
    }
    GoogleAdRequest request;
    if (format != AdFormat::AppOpen) {
        request.keywords.insert(unit->AdUnitId());
    }
    engine::Ref<U> self(unit);
    std::shared_ptr<GoogleFullscreenAd>* held = &slot;
    auto done = [self, held, onLoaded](std::shared_ptr<GoogleFullscreenAd> ad,
                                       std::optional<GoogleAdError> error) {
        if (!self) {
            return;
        }
        if (ad && !error) {
            *held = ad;
            if (onLoaded) {
                onLoaded();
            }
            KSAdInfo record = KSGoogleAds::ToKSAdInfo(self->AdUnitId(), self->AdType(),
                                                      "default", ad->GetResponseInfo());
            // The SDK may report on an advert after the unit has let go of it, and the unit may
            // be gone by then.
            ad->OnAdClicked = [self] {
                if (self) {
                    self->TriggerClickedEvent();
                }
            };
            ad->OnAdPaid = [self, record](platform::ads::GoogleAdValue) {
                if (self) {
                    self->TriggerImpressionEvent(record);
                }
            };
            ad->OnAdFullScreenContentOpened = [self, record] {
                if (self) {
                    self->TriggerDisplayedEvent(record);
                }
            };
            ad->OnAdFullScreenContentClosed = [self] {
                if (self) {
                    self->TriggerClosedEvent();
                }
            };
            ad->OnAdFullScreenContentFailed = [self](GoogleAdError) {
                if (self) {
                    self->TriggerDisplayFailedEvent();
                }
            };
            self->TriggerLoadedEvent(record);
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
        default:
            sdk().LoadAppOpen(unit->AdUnitId(), GoogleAdsSdkSim::CurrentOrientation(), request,
                              done);
            break;
    }
}

inline bool canShow(const std::shared_ptr<GoogleFullscreenAd>& ad) {
    return ad && ad->CanShowAd();
}

inline GoogleAdSize bannerSize(BannerType type) {
    switch (type) {
        case BannerType::LeaderBoard: return GoogleAdSize::Leaderboard();
        case BannerType::IABBanner: return GoogleAdSize::IABBanner();
        case BannerType::AdaptiveWidth:
            return GoogleAdSize::AnchoredAdaptive(GoogleAdsSdkSim::CurrentOrientation(),
                                                  GoogleAdSize::kFullWidth);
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
        record.AdUnitIdentifier = unit->AdUnitId();
        unit->TriggerImpressionEvent(record);
    };
    view.OnAdClicked = [unit] { unit->TriggerClickedEvent(); };
}

template <class U>
KSAdInfo viewRecord(U* unit, const platform::ads::GoogleBannerView& view) {
    return KSGoogleAds::ToKSAdInfo(unit->AdUnitId(), unit->AdType(), "default",
                                   view.GetResponseInfo().value_or(
                                       platform::ads::GoogleResponseInfo{}));
}

}  // namespace Kestrio::googleads_detail
