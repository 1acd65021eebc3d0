/*
 * Stands in for MAX adverts one kind at a time. The parent's Initialization event starts the
 * module, the Google SDK's completion creates the units, and from then on a MAX failed-to-load
 * event runs that kind's trigger, which ends in LoadAd. Show requests pass through unitToShow,
 * which gives way to a MAX unit that is ready. CheckBackfill undoes all this when the remote
 * switch is off. In the stored handles 0 means not subscribed, which keeps repeated setup and
 * teardown from doubling up.
 */
#include "kestrio/googleads/KSGoogleAds.h"

#include "kestrio/googleads/KSGoogleAdsAppOpenAd.h"
#include "kestrio/googleads/KSGoogleAdsBannerAd.h"
#include "kestrio/googleads/KSGoogleAdsInterstitialAd.h"
#include "kestrio/googleads/KSGoogleAdsMrecsAd.h"
#include "kestrio/googleads/KSGoogleAdsRewardedAd.h"
#include "kestrio/googleads/KSGoogleMobileAdsSDK.h"
#include "kestrio/max/KSMax.h"
#include "kestrio/max/KSMediationMaxAppOpenAd.h"
#include "kestrio/max/KSMediationMaxBannerAd.h"
#include "kestrio/max/KSMediationMaxInterstitialAd.h"
#include "kestrio/max/KSMediationMaxMrecAd.h"
#include "kestrio/max/KSMediationMaxRewardedAd.h"
#include "kestrio/services/KSRemoteConfig.h"

namespace Kestrio {

namespace {

constexpr KSAdType kBackfillOrder[] = {KSAdType::Interstitial, KSAdType::Rewarded,
                                       KSAdType::Banner, KSAdType::AppOpen, KSAdType::MREC};

// Goes through KSMax::Instance(), which creates the MAX module if there is none; teardown code
// therefore tests KSMax::Existing() before calling this. The return after the switch covers a
// value outside the five kinds.
KSEvent<>& maxFailedToLoad(KSAdType kind) {
    KSMediationCallbacks& hub = KSMax::Instance().Callbacks();
    switch (kind) {
        case KSAdType::Interstitial: return hub.OnInterstitialAdFailedToLoad;
        case KSAdType::Rewarded: return hub.OnRewardedAdFailedToLoad;
        case KSAdType::Banner: return hub.OnBannerAdFailedToLoad;
        case KSAdType::AppOpen: return hub.OnAppOpenAdFailedToLoad;
        case KSAdType::MREC: return hub.OnMrecAdFailedToLoad;
    }
    return hub.OnInterstitialAdFailedToLoad;
}

// The trigger and handle arrays have five entries, so the values of KSAdType must stay within 0 to
// 4.
size_t slot(KSAdType kind) {
    return static_cast<size_t>(kind);
}

}  // namespace

KSAdInfo KSGoogleAds::ToKSAdInfo(const std::string& unitId, KSAdType kind,
                                 const std::string& placement,
                                 const platform::ads::GoogleResponseInfo& r) {
    return KSAdInfo(unitId, ToString(kind), r.adapterClassName, r.adSourceName, placement,
                    r.adSourceId, 0, "");
}

void KSGoogleAds::InitializeCallbacks() {
    for (KSAdType kind : kBackfillOrder) {
        _triggers[slot(kind)] = [this, kind] { LoadAd(kind); };
    }
    KSRemoteConfig::AddDefaultValue(RC_GOOGLE_BACKFILL, "0");
    // The handle of this subscription is not kept, so it cannot be removed later; the Ref is
    // tested on each call in case the module is gone by then.
    engine::Ref<KSGoogleAds> self(this);
    KSRemoteConfig::Callbacks().OnInitialized.add([self](bool init) {
        if (self) {
            self->CheckBackfill(init);
        }
    });
    _initializationHandle = Parent().Callbacks().Initialization.add([this] { Initialize(); });
}

// The argument is ignored: the switch is read whether or not the configuration was fetched, and
// the "0" default then decides. Returns true when backfill stays on.
bool KSGoogleAds::CheckBackfill(bool) {
    if (KSRemoteConfig::GetBooleanValue(RC_GOOGLE_BACKFILL)) {
        return true;
    }
    log(spdlog::level::warn, "Google Backfill is disabled, disabling Google Ads");
    ClearInitialization();
    for (KSAdType kind : kBackfillOrder) {
        ResetLoad(kind);
    }
    // Switched off is not failed: the manager stops waiting for this module now, instead of
    // reporting an error after the time limit.
    if (!_isInitialized && !_reportedOff) {
        _reportedOff = true;
        // With the routine left running, the time limit would reach ChildModuleInitialized again
        // and take this module off the parent's count twice. _reportedOff prevents the same when
        // the configuration event is raised again.
        if (_checkInitRoutine) {
            stopRoutine(_checkInitRoutine);
            _checkInitRoutine = 0;
        }
        Parent().ChildModuleInitialized(this);
    }
    return false;
}

void KSGoogleAds::InitializeModule() {
    KSGoogleMobileAdsSDK& starter = KSGoogleMobileAdsSDK::Instance();
    // When the SDK is already running its event will not be waited for; the module completes
    // inside this call with the stored status.
    if (starter.IsInitialized()) {
        OnInitialized(starter.GetStatus());
        return;
    }
    // Subscribes before starter.Initialize(), so a completion raised during that call is not
    // missed, and only once however often initialisation is tried.
    if (_starterHandle == 0) {
        _starterHandle = starter.OnInitializationComplete().add(
            [this](const platform::ads::GoogleInitializationStatus& s) { OnInitialized(s); });
    }
    starter.Initialize();
}

// The status is not examined: the SDK finishing counts as success. Units are created first, so
// that OnInitialized subscribers find them in place.
void KSGoogleAds::OnInitialized(const platform::ads::GoogleInitializationStatus&) {
    InitializeMediationAds();
    InitializationComplete(true);
}

void KSGoogleAds::InitializeMediationAds() {
    log(spdlog::level::info, "Initialize Ads");
    const KSGoogleAdsSettings& s = Settings();
    DefaultBanner = KSGoogleAdsBannerAd::Initialize(s.DefaultBannerId());
    DefaultInterstitial = KSGoogleAdsInterstitialAd::Initialize(s.DefaultInterstitialId());
    DefaultRewarded = KSGoogleAdsRewardedAd::Initialize(s.DefaultRewardedId());
    DefaultAppOpen = KSGoogleAdsAppOpenAd::Initialize(s.DefaultAppOpenId());
    DefaultMrecs = KSGoogleAdsMrecsAd::Initialize(s.DefaultMrecId());
    for (KSAdType kind : kBackfillOrder) {
        uint32_t& h = _triggerHandles[slot(kind)];
        // Running this method again must not add a second handler, or one MAX failure would load
        // the kind twice.
        if (h == 0) {
            std::function<void()>& trigger = _triggers[slot(kind)];
            // Captures the array entry by reference, so a trigger that is replaced or emptied
            // later takes effect on the next failure.
            h = maxFailedToLoad(kind).add([&trigger] {
                if (trigger) {
                    trigger();
                }
            });
        }
    }
}

// Null until InitializeMediationAds has run, so callers test the result.
IKSMediationAd* KSGoogleAds::UnitOf(KSAdType kind) const {
    switch (kind) {
        case KSAdType::Interstitial: return DefaultInterstitial;
        case KSAdType::Rewarded: return DefaultRewarded;
        case KSAdType::Banner: return DefaultBanner;
        case KSAdType::AppOpen: return DefaultAppOpen;
        case KSAdType::MREC: return DefaultMrecs;
    }
    return nullptr;
}

IKSMediationAd* KSGoogleAds::maxUnitOf(KSAdType kind) const {
    // Uses Existing() so that merely asking about a MAX unit does not create the MAX module.
    KSMax* max = KSMax::Existing();
    if (!max) {
        return nullptr;
    }
    switch (kind) {
        case KSAdType::Interstitial: return max->DefaultInterstitial;
        case KSAdType::Rewarded: return max->DefaultRewarded;
        case KSAdType::Banner: return max->DefaultBanner;
        case KSAdType::AppOpen: return max->DefaultAppOpen;
        case KSAdType::MREC: return max->DefaultMrec;
    }
    return nullptr;
}

bool KSGoogleAds::maxServes(KSAdType kind) const {
    IKSMediationAd* u = maxUnitOf(kind);
    return u && u->IsReady();
}

IKSMediationAd* KSGoogleAds::unitToShow(KSAdType kind) const {
    IKSMediationAd* own = UnitOf(kind);
    // A null result means the request is not taken here, either because there is no unit yet, MAX
    // can serve it, or the unit already has this show pending.
    if (!own || maxServes(kind) || own->IsShowPending()) {
        return nullptr;
    }
    return own;
}

namespace {

// Interrupt and reset live on the unit bases, which differ per kind.
template <class F>
void onMaxUnit(IKSMediationAd* u, KSAdType kind, F&& f) {
    // The casts below are unchecked, so u must be the unit that maxUnitOf returned for this same
    // kind. A null unit is skipped, which covers a MAX module that does not exist.
    if (!u) {
        return;
    }
    switch (kind) {
        case KSAdType::Interstitial: f(*static_cast<KSMediationMaxInterstitialAd*>(u)); break;
        case KSAdType::Rewarded: f(*static_cast<KSMediationMaxRewardedAd*>(u)); break;
        case KSAdType::Banner: f(*static_cast<KSMediationMaxBannerAd*>(u)); break;
        case KSAdType::AppOpen: f(*static_cast<KSMediationMaxAppOpenAd*>(u)); break;
        case KSAdType::MREC: f(*static_cast<KSMediationMaxMrecAd*>(u)); break;
    }
}

// The same dispatch for this module's units. The callable is instantiated for all five classes, so
// each of them must offer the method it calls.
template <class F>
void onOwnUnit(IKSMediationAd* u, KSAdType kind, F&& f) {
    if (!u) {
        return;
    }
    switch (kind) {
        case KSAdType::Interstitial: f(*static_cast<KSGoogleAdsInterstitialAd*>(u)); break;
        case KSAdType::Rewarded: f(*static_cast<KSGoogleAdsRewardedAd*>(u)); break;
        case KSAdType::Banner: f(*static_cast<KSGoogleAdsBannerAd*>(u)); break;
        case KSAdType::AppOpen: f(*static_cast<KSGoogleAdsAppOpenAd*>(u)); break;
        case KSAdType::MREC: f(*static_cast<KSGoogleAdsMrecsAd*>(u)); break;
    }
}

}  // namespace

// Takes a kind over from MAX: requests are subscribed first, then MAX is stopped from retrying,
// then the own unit loads. A failed MAX rewarded advert, for example, runs the Rewarded trigger
// and affects no other kind.
void KSGoogleAds::LoadAd(KSAdType kind) {
    SubscribeRequests(kind);
    onMaxUnit(maxUnitOf(kind), kind, [](auto& u) { u.InterruptAdLoading(); });
    if (IKSMediationAd* own = UnitOf(kind)) {
        own->Load();
    }
}

// Hands the kind back: the failure trigger is removed, MAX loading is reset and the own unit's
// loading is interrupted. The request subscription is left in place; ClearInitialization drops
// that. After a reset, the kind gets its trigger back only when InitializeMediationAds runs again.
void KSGoogleAds::ResetLoad(KSAdType kind) {
    uint32_t& h = _triggerHandles[slot(kind)];
    if (h != 0 && KSMax::Existing()) {
        maxFailedToLoad(kind).remove(h);
    }
    h = 0;
    onMaxUnit(maxUnitOf(kind), kind, [](auto& u) { u.ResetAdLoading(); });
    onOwnUnit(UnitOf(kind), kind, [](auto& u) { u.InterruptAdLoading(); });
}

void KSGoogleAds::ClearInitialization() {
    if (_starterHandle != 0) {
        if (KSGoogleMobileAdsSDK* s = KSGoogleMobileAdsSDK::Existing()) {
            s->OnInitializationComplete().remove(_starterHandle);
        }
        _starterHandle = 0;
    }
    // Removing the subscription keeps a later start of the parent from initialising this module.
    // KSEvent numbers its handles from 1, so a repeated call with 0 removes nothing.
    Parent().Callbacks().Initialization.remove(_initializationHandle);
    _initializationHandle = 0;
    for (KSAdType kind : kBackfillOrder) {
        uint32_t& h = _triggerHandles[slot(kind)];
        if (h != 0 && KSMax::Existing()) {
            maxFailedToLoad(kind).remove(h);
        }
        h = 0;
        UnsubscribeRequests(kind);
    }
}

void KSGoogleAds::ShowBannerAd(const std::string& placement) {
    if (IKSMediationAd* u = unitToShow(KSAdType::Banner)) {
        u->Show(placement, nullptr);
    }
}
// The unit id is ignored because this module keeps one unit per kind; the other overloads with a
// unit id fall back to the default unit in the same way.
void KSGoogleAds::ShowBannerAd(const std::string& placement, const std::string&) {
    ShowBannerAd(placement);
}
void KSGoogleAds::HideBannerAd() {
    // Asks UnitOf and not unitToShow, so a banner shown earlier can still be hidden after the MAX
    // unit has become ready.
    if (IKSMediationAd* u = UnitOf(KSAdType::Banner)) {
        u->Hide();
    }
}
void KSGoogleAds::ShowInterstitialAd(BoolCallback cb, const std::string& placement) {
    // When the request is not taken, cb is neither called nor moved from here; the rewarded, app
    // open and MREC versions behave alike.
    if (IKSMediationAd* u = unitToShow(KSAdType::Interstitial)) {
        u->Show(placement, std::move(cb));
    }
}
void KSGoogleAds::ShowInterstitialAd(BoolCallback cb, const std::string& placement,
                                     const std::string&) {
    ShowInterstitialAd(std::move(cb), placement);
}
void KSGoogleAds::ShowRewardedAd(BoolCallback cb, const std::string& placement) {
    if (IKSMediationAd* u = unitToShow(KSAdType::Rewarded)) {
        u->Show(placement, std::move(cb));
    }
}
void KSGoogleAds::ShowRewardedAd(BoolCallback cb, const std::string& placement,
                                 const std::string&) {
    ShowRewardedAd(std::move(cb), placement);
}
void KSGoogleAds::ShowAppOpen(BoolCallback cb, const std::string& placement) {
    if (IKSMediationAd* u = unitToShow(KSAdType::AppOpen)) {
        u->Show(placement, std::move(cb));
    }
}
void KSGoogleAds::ShowAppOpen(BoolCallback cb, const std::string& placement, const std::string&) {
    ShowAppOpen(std::move(cb), placement);
}
void KSGoogleAds::ShowMrecAd(BoolCallback cb, const std::string& placement) {
    if (IKSMediationAd* u = unitToShow(KSAdType::MREC)) {
        u->Show(placement, std::move(cb));
    }
}
void KSGoogleAds::ShowMrecAd(BoolCallback cb, const std::string& placement, const std::string&) {
    ShowMrecAd(std::move(cb), placement);
}
void KSGoogleAds::HideMrecAd() {
    // As with the banner, hiding does not depend on whether MAX is ready.
    if (IKSMediationAd* u = UnitOf(KSAdType::MREC)) {
        u->Hide();
    }
}

}  // namespace Kestrio
