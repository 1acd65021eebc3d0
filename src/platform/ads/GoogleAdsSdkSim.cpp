/*
 * Plays the part of the Google SDK on top of a SimNetwork, which supplies the random outcomes, the
 * delays and the presenting. A load draws its result and latency at the call, then hands the
 * result over through a delayed callback. A full-screen advert passes its events to the network as
 * a set of callbacks when shown, while a banner view pushes its state to the stage whenever that
 * changes. Adverts and views hold a plain pointer to the SDK, so it must outlive them while they
 * are in use.
 */
#include "platform/ads/GoogleAdsSdkSim.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"

namespace platform::ads {

namespace {

// The stage knows no corners: TopLeft and TopRight land at the top centre, and BottomLeft and
// BottomRight at the bottom centre with Bottom.
ViewPosition stagePosition(GoogleAdPosition p) {
    switch (p) {
        case GoogleAdPosition::Top:
        case GoogleAdPosition::TopLeft:
        case GoogleAdPosition::TopRight: return ViewPosition::TopCenter;
        case GoogleAdPosition::Center: return ViewPosition::Centered;
        default: return ViewPosition::BottomCenter;
    }
}

constexpr int kErrorNoFill = 3;
constexpr int kErrorNetwork = 2;
constexpr int kErrorAlreadyUsed = 1;
constexpr int kErrorInternal = 0;

GoogleAdValue paid(double revenue) {
    GoogleAdValue v;
    // Revenue is turned into millionths, so 0.001 becomes 1000. Rounding keeps a product just
    // below a whole number from losing a unit.
    v.valueMicros = static_cast<int64_t>(std::llround(revenue * 1e6));
    v.precision = GoogleAdValue::Precision::Precise;
    return v;
}

}  // namespace

GoogleAdSize GoogleAdSize::AnchoredAdaptive(GoogleScreenOrientation o, int width) {
    // Anchored adaptive banners are about a seventh as tall as wide, within 50 to 90 dp.
    int w = width == kFullWidth ? (o == GoogleScreenOrientation::Portrait ? 360 : 640) : width;
    // The division drops the fraction before the clamp: 360 gives 51, 640 gives 91 and is cut to
    // 90, and 320 gives 45 and is raised to 50.
    int h = std::clamp(w / 7, 50, 90);
    return {w, h};
}

// --- full-screen adverts ---

GoogleFullscreenAd::GoogleFullscreenAd(GoogleAdsSdkSim& sdk, AdFormat format, std::string unitId,
                                       GoogleResponseInfo response)
    : sdk_(&sdk), format_(format), unitId_(std::move(unitId)), response_(std::move(response)) {}

bool GoogleFullscreenAd::CanShowAd() const {
    return !used_ && !destroyed_;
}

void GoogleFullscreenAd::Show() {
    Show(nullptr);
}

void GoogleFullscreenAd::Show(std::function<void()> onReward) {
    // From the show on the SDK keeps the advert until it has reported the outcome, as a phone's
    // advert screen does: the app may let go of it (or destroy it and load the next one) while
    // it is up, and its opened, closed or failed events still arrive. Handlers are copied before
    // they run: a closing advert is often dropped by its own closed handler.
    std::shared_ptr<GoogleFullscreenAd> self = shared_from_this();
    // Failures are queued, not raised inside Show(), so the caller gets control back first. The
    // handler is looked up when the event runs, and self keeps the advert alive until then.
    auto fail = [this, self](int code, const char* message) {
        sdk_->net_.after(0, [self, code, message] {
            if (self->OnAdFullScreenContentFailed) {
                auto h = self->OnAdFullScreenContentFailed;
                h(GoogleAdError{code, message});
            }
        });
    };
    if (!CanShowAd()) {
        fail(kErrorAlreadyUsed, "The ad has already been shown or destroyed");
        return;
    }
    // Set before the outcome is known, so an advert that fails to display is used up too and a new
    // one must be loaded.
    used_ = true;
    SimNetwork& net = sdk_->net_;
    if (net.displayFails(format_)) {
        fail(kErrorInternal, "The ad failed to present full screen content");
        return;
    }
    double revenue = net.format(format_).revenue;
    SimNetwork::Presentation p;
    p.opened = [self, revenue] {
        if (self->OnAdFullScreenContentOpened) {
            auto h = self->OnAdFullScreenContentOpened;
            h();
        }
        // Looked up after the opened handler has run, so a change that handler makes to OnAdPaid
        // takes effect.
        if (self->OnAdPaid) {
            auto h = self->OnAdPaid;
            h(paid(revenue));
        }
    };
    if (onReward) {
        p.rewarded = std::move(onReward);
    }
    p.closed = [self] {
        if (self->OnAdFullScreenContentClosed) {
            auto h = self->OnAdFullScreenContentClosed;
            h();
        }
    };
    if (!net.present(format_, "", std::move(p))) {
        fail(kErrorInternal, "Another full-screen ad is showing");
    }
}

void GoogleFullscreenAd::Destroy() {
    destroyed_ = true;
}

// --- banner views ---

GoogleBannerView::GoogleBannerView(GoogleAdsSdkSim& sdk, std::string unitId, GoogleAdSize size,
                                   GoogleAdPosition position)
    : sdk_(&sdk), unitId_(std::move(unitId)), size_(size), position_(position) {}

GoogleBannerView::~GoogleBannerView() {
    // A hidden view leaves the stage alone, since the stage has one slot per view kind and another
    // view may be using it.
    if (visible_) {
        visible_ = false;
        updateStage();
    }
}

AdFormat GoogleBannerView::format() const {
    // Only exactly 300 x 250 counts as MREC; 728 x 90, for example, is a banner. This picks both
    // the profile settings and the stage slot.
    return size_.width == 300 && size_.height == 250 ? AdFormat::MREC : AdFormat::Banner;
}

void GoogleBannerView::updateStage() {
    // Both conditions are needed: a view shown before its first advert arrives stays off the
    // stage, and a hidden one keeps its response for a later Show().
    sdk_->net_.setView(format(), visible_ && response_.has_value(), stagePosition(position_));
}

void GoogleBannerView::LoadAd(const GoogleAdRequest&) {
    // A call during a load is dropped and not counted in loadsStarted_.
    if (loading_) {
        return;
    }
    loading_ = true;
    ++sdk_->loadsStarted_;
    // Ties the callback to this load. If the load takes number 1 and Destroy() moves the counter
    // to 2, the callback still holds 1 and returns without touching the view.
    int generation = ++generation_;
    double latency = 0;
    std::optional<GoogleAdError> error = sdk_->drawLoad(format(), latency);
    GoogleResponseInfo response = error ? GoogleResponseInfo{} : sdk_->response(format());
    // A weak pointer lets the owner drop the view during a load; the late result is then ignored.
    std::weak_ptr<GoogleBannerView> weak = weak_from_this();
    double revenue = sdk_->net_.format(format()).revenue;
    sdk_->net_.after(latency, [weak, generation, error, response, revenue] {
        auto self = weak.lock();
        if (!self || self->generation_ != generation) {
            return;
        }
        // Cleared before the handlers run, so a handler may call LoadAd() again. On a failure the
        // previous response and visibility stay as they were.
        self->loading_ = false;
        if (error) {
            if (self->OnBannerAdLoadFailed) {
                auto h = self->OnBannerAdLoadFailed;
                h(*error);
            }
            return;
        }
        self->response_ = response;
        // The view shows itself once it has an advert.
        self->visible_ = true;
        self->updateStage();
        if (self->OnBannerAdLoaded) {
            auto h = self->OnBannerAdLoaded;
            h();
        }
        // The loaded handler may have called Hide() or Destroy(), and then no revenue is reported.
        if (self->visible_ && self->OnAdPaid) {
            auto h = self->OnAdPaid;
            h(paid(revenue));
        }
    });
}

void GoogleBannerView::Show() {
    visible_ = true;
    updateStage();
}

void GoogleBannerView::Hide() {
    visible_ = false;
    updateStage();
}

void GoogleBannerView::Destroy() {
    // Outdates a pending load first, so its result cannot bring the view back. Clearing loading_
    // lets LoadAd() be used again afterwards.
    ++generation_;
    loading_ = false;
    Hide();
    response_.reset();
}

// --- the SDK ---

GoogleAdsSdkSim& GoogleAdsSdkSim::get() {
    return engine::Engine::get().module<GoogleAdsSdkSim>();
}

GoogleAdsSdkSim::GoogleAdsSdkSim() : net_(AdProfile::kGoogleKey) {}

GoogleScreenOrientation GoogleAdsSdkSim::CurrentOrientation() {
    engine::Engine& e = engine::Engine::get();
    // A square screen counts as portrait.
    return e.screenWidth() > e.screenHeight() ? GoogleScreenOrientation::Landscape
                                              : GoogleScreenOrientation::Portrait;
}

void GoogleAdsSdkSim::Initialize(std::function<void(GoogleInitializationStatus)> onComplete) {
    // Only the first call starts anything; the completion of a later call is not run.
    if (initializeRequested_) {
        return;
    }
    initializeRequested_ = true;
    GoogleInitializationStatus status;
    for (const MediatedNetworkProfile& m : net_.profile().mediated) {
        status.adapters[m.adapterClassName] = {GoogleAdapterStatus::State::Ready, "Ready"};
    }
    net_.after(net_.profile().startupDelay, [onComplete = std::move(onComplete), status] {
        if (onComplete) {
            onComplete(status);
        }
    });
}

std::optional<GoogleAdError> GoogleAdsSdkSim::drawLoad(AdFormat f, double& latency) {
    // The latency is set for failed loads too, so an error arrives after a delay just as an advert
    // does.
    latency = net_.loadLatency(f);
    if (net_.fills(f)) {
        return std::nullopt;
    }
    // Asked only after a load has failed to fill, to tell a missing connection from a plain lack
    // of adverts.
    if (!SimNetwork::online()) {
        return GoogleAdError{kErrorNetwork, "Network Error"};
    }
    return GoogleAdError{kErrorNoFill, "No fill."};
}

GoogleResponseInfo GoogleAdsSdkSim::response(AdFormat f) {
    const auto& mediated = net_.profile().mediated;
    // There is nothing to pick from an empty list, so the network itself is named as the source.
    if (mediated.empty()) {
        return {"GoogleAdapter", net_.displayName(), "0"};
    }
    const MediatedNetworkProfile& m = mediated[static_cast<size_t>(net_.pick(
        static_cast<int>(mediated.size())))];
    return {m.adapterClassName, m.name,
            std::to_string(std::hash<std::string>{}(m.name + ToString(f)) % 100000000)};
}

void GoogleAdsSdkSim::loadFullscreen(AdFormat f, const std::string& unitId,
                                     FullscreenLoaded onLoaded) {
    ++loadsStarted_;
    double latency = 0;
    std::optional<GoogleAdError> error = drawLoad(f, latency);
    std::shared_ptr<GoogleFullscreenAd> ad;
    if (!error) {
        ad = std::make_shared<GoogleFullscreenAd>(*this, f, unitId, response(f));
    }
    // Exactly one of ad and error is set. The callback holds the advert until delivery, after
    // which it lives only if the receiver keeps it.
    net_.after(latency, [onLoaded = std::move(onLoaded), ad, error] {
        if (onLoaded) {
            onLoaded(ad, error);
        }
    });
}

void GoogleAdsSdkSim::LoadInterstitial(const std::string& unitId, const GoogleAdRequest&,
                                       FullscreenLoaded onLoaded) {
    loadFullscreen(AdFormat::Interstitial, unitId, std::move(onLoaded));
}

void GoogleAdsSdkSim::LoadRewarded(const std::string& unitId, const GoogleAdRequest&,
                                   FullscreenLoaded onLoaded) {
    loadFullscreen(AdFormat::Rewarded, unitId, std::move(onLoaded));
}

void GoogleAdsSdkSim::LoadAppOpen(const std::string& unitId, GoogleScreenOrientation,
                                  const GoogleAdRequest&, FullscreenLoaded onLoaded) {
    loadFullscreen(AdFormat::AppOpen, unitId, std::move(onLoaded));
}

std::shared_ptr<GoogleBannerView> GoogleAdsSdkSim::CreateBannerView(const std::string& unitId,
                                                                     GoogleAdSize size,
                                                                     GoogleAdPosition position) {
    // The view must be owned by a shared_ptr, because LoadAd() finds it again through
    // weak_from_this().
    return std::make_shared<GoogleBannerView>(*this, unitId, size, position);
}

}  // namespace platform::ads
