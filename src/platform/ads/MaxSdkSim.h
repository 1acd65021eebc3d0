#pragma once
// A simulated mediation SDK in the manner of MAX: one SDK key, an initialize call with an
// initialized notification, loads and shows by unit id, banner and MREC views at screen
// positions, global notifications per format carrying the unit id and the ad or error
// information (with the waterfall of mediated-network responses that led to it), privacy
// settings, and the list of mediated networks with their versions.
//
// One instance per engine (Engine::module), so each engine (each test) starts a fresh SDK.
// Everything is reported on the game thread at the delayed-routine step.

#include <array>
#include <cstdint>
#include <memory>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "platform/ads/AdSignal.h"
#include "platform/ads/SimNetwork.h"

namespace platform::ads {

struct MaxMediatedNetwork {
    std::string name;
    std::string adapterClassName;
    std::string adapterVersion;
    std::string sdkVersion;
};

struct MaxErrorInfo;

struct MaxNetworkResponse {
    enum class LoadState { AdLoadNotAttempted = 0, AdLoaded = 1, FailedToLoad = 2 };
    LoadState adLoadState = LoadState::AdLoadNotAttempted;
    MaxMediatedNetwork mediatedNetwork;
    bool isBidding = false;
    int64_t latencyMillis = 0;
    // Null unless the network failed.
    std::shared_ptr<const MaxErrorInfo> error;
};

struct MaxWaterfallInfo {
    std::string name;
    std::string testName;
    std::vector<MaxNetworkResponse> networkResponses;
    int64_t latencyMillis = 0;
};

struct MaxErrorInfo {
    enum Code {
        NoFill = 204,
        NoNetwork = -1009,
        AdNotReady = -24,
        FullscreenAdAlreadyShowing = -23,
        AdDisplayFailed = -4205,
    };
    int code = 0;
    std::string message;
    int mediatedNetworkErrorCode = 0;
    std::string mediatedNetworkErrorMessage;
    std::string adLoadFailureInfo;
    std::optional<MaxWaterfallInfo> waterfallInfo;
};

struct MaxAdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;  // "Interstitial", "Rewarded", "Banner", "MREC", "AppOpen"
    std::string networkName;
    std::string networkPlacement;
    std::string placement;
    std::string creativeIdentifier;
    double revenue = 0;
    std::string revenuePrecision;
    std::string dspName;
    std::optional<MaxWaterfallInfo> waterfallInfo;
};

// The notifications of one advert format.
struct MaxFormatEvents {
    AdSignal<const std::string&, const MaxAdInfo&> loaded;
    AdSignal<const std::string&, const MaxErrorInfo&> loadFailed;
    AdSignal<const std::string&, const MaxAdInfo&> displayed;
    AdSignal<const std::string&, const MaxErrorInfo&, const MaxAdInfo&> displayFailed;
    AdSignal<const std::string&, const MaxAdInfo&> clicked;
    AdSignal<const std::string&, const MaxAdInfo&> hidden;
    AdSignal<const std::string&, const MaxAdInfo&> revenuePaid;
    AdSignal<const std::string&, const MaxAdInfo&> rewardReceived;  // rewarded only
};

enum class MaxViewPosition { TopCenter, Centered, BottomCenter };

struct MaxColor {
    float r = 0, g = 0, b = 0, a = 0;
};

class MaxSdkSim : public engine::EngineModule {
  public:
    // The current engine's SDK.
    static MaxSdkSim& get();

    MaxSdkSim();

    // --- start-up and privacy ---
    void setSdkKey(const std::string& key);
    bool hasSdkKey() const { return !sdkKey_.empty(); }
    // Starts the SDK; initialized is raised once, after the profile's start-up delay.
    void initializeSdk();
    bool isInitialized() const { return initialized_; }
    AdSignal<> initialized;
    std::string version() const;
    std::vector<MaxMediatedNetwork> availableMediatedNetworks() const;
    void setHasUserConsent(bool v) { hasUserConsent_ = v; }
    void setIsAgeRestrictedUser(bool v) { ageRestricted_ = v; }
    void setDoNotSell(bool v) { doNotSell_ = v; }
    void setUserId(const std::string& id) { userId_ = id; }
    bool hasUserConsent() const { return hasUserConsent_; }
    bool isAgeRestrictedUser() const { return ageRestricted_; }
    bool doNotSell() const { return doNotSell_; }
    const std::string& userId() const { return userId_; }

    // --- interstitial, rewarded, app-open ---
    void loadInterstitial(const std::string& unitId);
    bool isInterstitialReady(const std::string& unitId) const;
    void showInterstitial(const std::string& unitId, const std::string& placement);
    void loadRewardedAd(const std::string& unitId);
    bool isRewardedAdReady(const std::string& unitId) const;
    void showRewardedAd(const std::string& unitId, const std::string& placement);
    void loadAppOpenAd(const std::string& unitId);
    bool isAppOpenAdReady(const std::string& unitId) const;
    void showAppOpenAd(const std::string& unitId);

    // --- banner (loads by itself once created, and refreshes while shown) ---
    void createBanner(const std::string& unitId, MaxViewPosition position);
    void setBannerBackgroundColor(const std::string& unitId, MaxColor color);
    void loadBanner(const std::string& unitId);
    void startBannerAutoRefresh(const std::string& unitId);
    void stopBannerAutoRefresh(const std::string& unitId);
    void setBannerPlacement(const std::string& unitId, const std::string& placement);
    void showBanner(const std::string& unitId);
    void hideBanner(const std::string& unitId);

    // --- MREC ---
    void createMRec(const std::string& unitId, MaxViewPosition position);
    void loadMRec(const std::string& unitId);
    void startMRecAutoRefresh(const std::string& unitId);
    void stopMRecAutoRefresh(const std::string& unitId);
    void setMRecPlacement(const std::string& unitId, const std::string& placement);
    void showMRec(const std::string& unitId);
    void hideMRec(const std::string& unitId);

    // --- notifications ---
    MaxFormatEvents& events(AdFormat f) { return events_[static_cast<size_t>(f)]; }
    MaxFormatEvents& interstitialEvents() { return events(AdFormat::Interstitial); }
    MaxFormatEvents& rewardedEvents() { return events(AdFormat::Rewarded); }
    MaxFormatEvents& bannerEvents() { return events(AdFormat::Banner); }
    MaxFormatEvents& mrecEvents() { return events(AdFormat::MREC); }
    MaxFormatEvents& appOpenEvents() { return events(AdFormat::AppOpen); }
    AdSignal<const std::string&, const MaxAdInfo&> crossPromoRevenuePaid;

    // --- what a tester can ask of the SDK ---
    struct ViewState {
        bool created = false;
        MaxViewPosition position = MaxViewPosition::BottomCenter;
        MaxColor background;
        bool autoRefresh = true;
        bool visible = false;
        int creates = 0;
        int explicitLoads = 0;
        std::string placement;
    };
    const ViewState* view(const std::string& unitId) const;
    int loadsStarted() const { return loadsStarted_; }
    // Tells one engine's SDK from the next one's.
    uint64_t serial() const { return serial_; }

  private:
    struct Unit {
        AdFormat format = AdFormat::Interstitial;
        bool loading = false;
        bool ready = false;
        int generation = 0;
        MaxAdInfo info;
        ViewState view;
        bool viewLoaded = false;
        int refreshGeneration = 0;
        // Drawn when the load starts, delivered when it ends.
        bool willFill = false;
        double latency = 0;
    };

    Unit& unit(const std::string& unitId, AdFormat f);
    const Unit* find(const std::string& unitId) const;
    void startLoad(const std::string& unitId, AdFormat f);
    void finishLoad(const std::string& unitId, int generation);
    void showFullscreen(const std::string& unitId, AdFormat f, const std::string& placement);
    void createView(const std::string& unitId, AdFormat f, MaxViewPosition position);
    void setViewVisible(const std::string& unitId, AdFormat f, bool visible);
    void scheduleRefresh(const std::string& unitId);
    void setAutoRefresh(const std::string& unitId, AdFormat f, bool on);
    MaxWaterfallInfo waterfall(AdFormat f, int responses, bool filled, double latency);
    static const char* formatLabel(AdFormat f);

    SimNetwork net_;
    std::string sdkKey_;
    bool initializeRequested_ = false;
    bool initialized_ = false;
    bool hasUserConsent_ = false;
    bool ageRestricted_ = false;
    bool doNotSell_ = false;
    std::string userId_;
    std::map<std::string, Unit> units_;
    std::array<MaxFormatEvents, 5> events_;
    int loadsStarted_ = 0;
    int creativeCounter_ = 0;
    uint64_t serial_;
};

}  // namespace platform::ads
