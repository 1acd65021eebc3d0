/*
 * Connects the inherited mediation base to the ad SDK. Start-up subscribes to consent and
 * cross-promotion events, builds the ad units, then hands over consent and the key before starting
 * the SDK. The units sit in the inherited KSMediationAds map under their ids: loads and hides walk
 * that map, while each Show method reduces to an ad type and a unit id passed to the inherited
 * ShowAd. Cross-promotion revenue takes a separate path, converted to KSAdInfo and forwarded to
 * two callback lists.
 */
#include "kestrio/max/KSMax.h"

#include <map>
#include <utility>
#include <vector>

#include "kestrio/max/KSMaxLoadEventSender.h"
#include "kestrio/max/KSMediationMaxAppOpenAd.h"
#include "kestrio/max/KSMediationMaxBannerAd.h"
#include "kestrio/max/KSMediationMaxInterstitialAd.h"
#include "kestrio/max/KSMediationMaxMrecAd.h"
#include "kestrio/max/KSMediationMaxRewardedAd.h"
#include "kestrio/services/KSAPIHelpers.h"
#include "kestrio/services/KSUserConsent.h"

namespace Kestrio {

using platform::ads::MaxSdkSim;

// Strips whitespace from both ends and keeps what lies between. For " ab " b is 1 and e is 2, so
// substr(1, 2) gives "ab".
std::string KSMax::trimmed(const std::string& s) {
    const char* ws = " \t\r\n\f\v";
    size_t b = s.find_first_not_of(ws);
    // Empty or all-blank text has no first character to keep. It must return here, since substr
    // with npos as its start would throw.
    if (b == std::string::npos) {
        return {};
    }
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

KSAdInfo KSMax::ToKSAdInfo(const platform::ads::MaxAdInfo& a) {
    return KSAdInfo(a.adUnitIdentifier, a.adFormat, a.networkName, a.networkPlacement, a.placement,
                    a.creativeIdentifier, a.revenue, a.revenuePrecision);
}

void KSMax::InitializeCallbacks() {
    KSMediationAbstract<KSMax>::InitializeCallbacks();
    // The consent list is reached through a static call and not through this object, so the
    // callback holds a Ref and tests it before use. The returned handle is kept for
    // ClearInitialization.
    engine::Ref<KSMax> self(this);
    _updateConsentCallback = KSUserConsent::OnComplete().add([self] {
        if (self) {
            self->UpdateConsent();
        }
    });
    Singleton<KSMaxLoadEventSender>::Instance().Initialize();
    MaxSdkSim::get().crossPromoRevenuePaid.add(
        [this](const std::string&, const platform::ads::MaxAdInfo& info) {
            // The SDK's unit id is dropped; listeners get the fixed type "XPROMO" instead.
            OnCrosspromoAdShow("XPROMO", info);
        });
}

void KSMax::InitializeModule() {
    // Units are registered before the SDK starts, so the map is already filled if the initialized
    // event arrives during initializeSdk.
    InitializeMediationAds();
    MaxSdkSim& sdk = MaxSdkSim::get();
    // Guards against a second subscriber when the module is initialized again, which would run
    // InitializationComplete twice for one event. Subscribing before initializeSdk also means an
    // event raised inside that call is not missed.
    if (!_sdkListening) {
        _sdkListening = true;
        sdk.initialized.add([this] { InitializationComplete(MaxSdkSim::get().isInitialized()); });
    }
    // Consent goes in before initializeSdk, so the SDK starts with the user's choice already set.
    UpdateConsent();
    // The key goes to the SDK and nowhere else: no log line carries it.
    sdk.setSdkKey(Settings().maxSdkKey);
    sdk.initializeSdk();
    LogConfig();
}

// Pushes the current consent state to the SDK, at start-up and again whenever the consent flow
// completes. Do-not-sell is the inverse of full consent: without it the SDK gets consent false and
// do-not-sell true.
void KSMax::UpdateConsent() {
    bool full = KSUserConsent::HasFullConsent();
    log(spdlog::level::info, std::string("Consent updated : ") + (full ? "True" : "False"));
    MaxSdkSim& sdk = MaxSdkSim::get();
    sdk.setHasUserConsent(full);
    sdk.setIsAgeRestrictedUser(false);
    sdk.setDoNotSell(!full);
    // The device id is passed on only with full consent.
    if (full) {
        sdk.setUserId(KSAPIHelpers::DeviceId());
    }
}

// Creates the five default units first, then the additional ones from the settings, and registers
// those that were created.
void KSMax::InitializeMediationAds() {
    const KSMaxSettings& s = Settings();
    DefaultInterstitial = KSMediationMaxInterstitialAd::Initialize(trimmed(s.DefaultInterstitialId()));
    DefaultRewarded = KSMediationMaxRewardedAd::Initialize(trimmed(s.DefaultRewardedId()));
    DefaultBanner = KSMediationMaxBannerAd::Initialize(trimmed(s.DefaultBannerId()));
    DefaultAppOpen = KSMediationMaxAppOpenAd::Initialize(trimmed(s.DefaultAppOpenId()));
    DefaultMrec = KSMediationMaxMrecAd::Initialize(trimmed(s.DefaultMrecId()));
    // The five pointers have different types, so the list is given the base type explicitly. A
    // default unit may be null and is then left out of the map.
    for (IKSMediationAd* u : std::initializer_list<IKSMediationAd*>{
             DefaultInterstitial, DefaultRewarded, DefaultBanner, DefaultAppOpen, DefaultMrec}) {
        if (u) {
            AddMediationAd(u->AdUnitId(), u);
        }
    }
    for (const KSAdUnit& entry : s.AdditionalUnitIds) {
        if (!isForCurrentPlatform(entry)) {
            continue;
        }
        if (IKSMediationAd* u = InitializeAd(entry)) {
            // The key is trimmed just as InitializeAd trims the id it gives the unit: "ab " is
            // registered as "ab", so lookups and the unit agree.
            AddMediationAd(trimmed(entry.unitId), u);
        }
    }
}

// Android is the fixed target here: an IOS entry stays in the settings but gets no unit.
bool KSMax::isForCurrentPlatform(const KSAdUnit& unit) {
    return !unit.unitId.empty() && unit.platform == KSPlatform::Android;
}

// Picks the unit class for the entry's ad type. A null result tells the caller to register
// nothing.
IKSMediationAd* KSMax::InitializeAd(const KSAdUnit& unit) {
    std::string id = trimmed(unit.unitId);
    switch (unit.adType) {
        case KSAdType::Interstitial: return KSMediationMaxInterstitialAd::Initialize(id);
        case KSAdType::Rewarded: return KSMediationMaxRewardedAd::Initialize(id);
        case KSAdType::Banner: return KSMediationMaxBannerAd::Initialize(id);
        case KSAdType::MREC: return KSMediationMaxMrecAd::Initialize(id);
        case KSAdType::AppOpen:
            // No unit class serves further app-open units; the default one is enough.
            log(spdlog::level::warn, "Additional AppOpen units are not supported : " + id);
            return nullptr;
    }
    return nullptr;
}

// Collects the SDK's version first, then each mediated network's adapter and SDK versions, and
// reports every entry as an analytics event and as log lines. A network named "Foo" gives the
// event "MaxConfig:Foo". The fields are kept as a vector of pairs, so the log shows them in the
// order written here.
void KSMax::LogConfig() {
    MaxSdkSim& sdk = MaxSdkSim::get();
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> config;
    config.push_back({kSdkConfigName, {{"Version", sdk.version()}}});
    for (const platform::ads::MaxMediatedNetwork& n : sdk.availableMediatedNetworks()) {
        config.push_back({n.name, {{"Adapter_Version", n.adapterVersion},
                                   {"Sdk_Version", n.sdkVersion}}});
    }
    for (const auto& [name, fields] : config) {
        nlohmann::json f = nlohmann::json::object();
        for (const auto& [k, v] : fields) {
            f[k] = v;
        }
        KSAnalytics::NewDesignEvent("MaxConfig:" + name, f, 0.0f);
        log(spdlog::level::info, "Network: " + name);
        for (const auto& [k, v] : fields) {
            log(spdlog::level::info, "\t" + k + " : " + v);
        }
    }
}

void KSMax::OnCrosspromoAdShow(const std::string& adType, const platform::ads::MaxAdInfo& adinfo) {
    CrosspromoImpressionValidated(adType, ToKSAdInfo(adinfo));
}

// Tells this module's own listeners first, then the parent's. Either list may be empty and is then
// skipped.
void KSMax::CrosspromoImpressionValidated(const std::string& adType, const KSAdInfo& info) {
    log(spdlog::level::info, "Crosspromo Impression validated");
    if (!Callbacks().OnCrosspromoAdImpression.empty()) {
        Callbacks().OnCrosspromoAdImpression(adType, info);
    }
    auto& hub = Parent().Callbacks();
    if (!hub.OnCrosspromoAdImpression.empty()) {
        hub.OnCrosspromoAdImpression(adType, info);
    }
}

void KSMax::LoadAds() {
    log(spdlog::level::info, "Initialize Ads");
    for (const auto& [id, unit] : KSMediationAds) {
        unit->Load();
    }
}

// Loads every registered unit of one kind, default and additional alike; LoadAds does the same
// without the filter.
void KSMax::loadAll(KSAdType kind) {
    for (const auto& [id, unit] : KSMediationAds) {
        if (unit->AdType() == kind) {
            unit->Load();
        }
    }
}

void KSMax::LoadInterstitials() { loadAll(KSAdType::Interstitial); }
void KSMax::LoadRewarded() { loadAll(KSAdType::Rewarded); }
void KSMax::LoadBanners() { loadAll(KSAdType::Banner); }
void KSMax::LoadMrecs() { loadAll(KSAdType::MREC); }

namespace {
// Turns a missing default unit into an empty id, so the Show methods need no null check before
// calling ShowAd.
std::string idOf(const IKSMediationAd* u) {
    return u ? u->AdUnitId() : std::string();
}
}  // namespace

void KSMax::ShowBannerAd(const std::string& placement) {
    // Banners report no result to the caller, hence the null callback.
    ShowAd(KSAdType::Banner, idOf(DefaultBanner), placement, nullptr);
}
void KSMax::ShowBannerAd(const std::string& placement, const std::string& unitId) {
    ShowAd(KSAdType::Banner, unitId, placement, nullptr);
}
// Takes no unit id, so it hides every registered banner, whichever one was shown.
void KSMax::HideBannerAd() {
    for (const auto& [id, unit] : KSMediationAds) {
        if (unit->AdType() == KSAdType::Banner) {
            unit->Hide();
        }
    }
}
// Without a unit id the default unit is used; the overload below names one. The callback is moved
// along, so it must not be touched after the ShowAd call. The rewarded, app-open and MREC pairs
// follow the same pattern.
void KSMax::ShowInterstitialAd(BoolCallback cb, const std::string& placement) {
    ShowAd(KSAdType::Interstitial, idOf(DefaultInterstitial), placement, std::move(cb));
}
void KSMax::ShowInterstitialAd(BoolCallback cb, const std::string& placement,
                               const std::string& unitId) {
    ShowAd(KSAdType::Interstitial, unitId, placement, std::move(cb));
}
void KSMax::ShowRewardedAd(BoolCallback cb, const std::string& placement) {
    ShowAd(KSAdType::Rewarded, idOf(DefaultRewarded), placement, std::move(cb));
}
void KSMax::ShowRewardedAd(BoolCallback cb, const std::string& placement,
                           const std::string& unitId) {
    ShowAd(KSAdType::Rewarded, unitId, placement, std::move(cb));
}
void KSMax::ShowAppOpen(BoolCallback cb, const std::string& placement) {
    ShowAd(KSAdType::AppOpen, idOf(DefaultAppOpen), placement, std::move(cb));
}
void KSMax::ShowAppOpen(BoolCallback cb, const std::string& placement, const std::string& unitId) {
    ShowAd(KSAdType::AppOpen, unitId, placement, std::move(cb));
}
void KSMax::ShowMrecAd(BoolCallback cb, const std::string& placement) {
    ShowAd(KSAdType::MREC, idOf(DefaultMrec), placement, std::move(cb));
}
void KSMax::ShowMrecAd(BoolCallback cb, const std::string& placement, const std::string& unitId) {
    ShowAd(KSAdType::MREC, unitId, placement, std::move(cb));
}
void KSMax::HideMrecAd() {
    for (const auto& [id, unit] : KSMediationAds) {
        if (unit->AdType() == KSAdType::MREC) {
            unit->Hide();
        }
    }
}

// Drops the consent subscription made in InitializeCallbacks and returns the handle to its unset
// value. _sdkListening stays set, so a later InitializeModule keeps using the initialized
// subscriber it already has.
void KSMax::ClearInitialization() {
    KSMediationAbstract<KSMax>::ClearInitialization();
    KSUserConsent::OnComplete().remove(_updateConsentCallback);
    _updateConsentCallback = 0;
}

}  // namespace Kestrio
