#pragma once
// A simulated ad SDK in the manner of Google Mobile Ads: initialize with a completion that gets
// the adapters' status, request configuration with test devices, advert requests with keywords,
// loads of interstitial, rewarded and app-open adverts that hand back an advert object (or a load
// error) to a completion, advert objects with their full-screen events, and banner views of
// standard sizes at screen positions. A banner view shows itself as soon as it loads.
//
// One instance per engine (Engine::module). Completions and events arrive on the game thread
// at the delayed-routine step.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "platform/ads/SimNetwork.h"

namespace platform::ads {

class GoogleAdsSdkSim;

struct GoogleAdapterStatus {
    enum class State { NotReady, Ready };
    State state = State::NotReady;
    std::string description;
};

struct GoogleInitializationStatus {
    std::map<std::string, GoogleAdapterStatus> adapters;
};

struct GoogleRequestConfiguration {
    std::vector<std::string> testDeviceIds;
};

struct GoogleAdRequest {
    std::set<std::string> keywords;
};

struct GoogleAdError {
    int code = 0;
    std::string message;
    std::string domain = "com.google.android.gms.ads";
};

struct GoogleAdValue {
    enum class Precision { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
    int64_t valueMicros = 0;
    Precision precision = Precision::Unknown;
    std::string currencyCode = "USD";
};

struct GoogleResponseInfo {
    std::string adapterClassName;  // of the adapter that filled the advert
    std::string adSourceName;
    std::string adSourceId;
};

enum class GoogleAdPosition { Top = 0, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
enum class GoogleScreenOrientation { Portrait, Landscape };

struct GoogleAdSize {
    static constexpr int kFullWidth = -1;
    int width = 320;
    int height = 50;
    static GoogleAdSize Banner() { return {320, 50}; }
    static GoogleAdSize Leaderboard() { return {728, 90}; }
    static GoogleAdSize IABBanner() { return {468, 60}; }
    static GoogleAdSize MediumRectangle() { return {300, 250}; }
    static GoogleAdSize AnchoredAdaptive(GoogleScreenOrientation o, int width);
};

// A loaded interstitial, rewarded or app-open advert.
class GoogleFullscreenAd : public std::enable_shared_from_this<GoogleFullscreenAd> {
  public:
    GoogleFullscreenAd(GoogleAdsSdkSim& sdk, AdFormat format, std::string unitId,
                       GoogleResponseInfo response);
    bool CanShowAd() const;
    void Show();
    // Rewarded adverts: onReward runs once the player has earned the reward.
    void Show(std::function<void()> onReward);
    void Destroy();
    const GoogleResponseInfo& GetResponseInfo() const { return response_; }
    AdFormat format() const { return format_; }

    std::function<void()> OnAdClicked;
    std::function<void(GoogleAdValue)> OnAdPaid;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(GoogleAdError)> OnAdFullScreenContentFailed;

  private:
    GoogleAdsSdkSim* sdk_;
    AdFormat format_;
    std::string unitId_;
    GoogleResponseInfo response_;
    bool used_ = false;
    bool destroyed_ = false;
};

// A banner or medium-rectangle view.
class GoogleBannerView : public std::enable_shared_from_this<GoogleBannerView> {
  public:
    GoogleBannerView(GoogleAdsSdkSim& sdk, std::string unitId, GoogleAdSize size,
                     GoogleAdPosition position);
    ~GoogleBannerView();
    void LoadAd(const GoogleAdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    std::optional<GoogleResponseInfo> GetResponseInfo() const { return response_; }
    const GoogleAdSize& size() const { return size_; }
    bool visible() const { return visible_; }

    std::function<void()> OnBannerAdLoaded;
    std::function<void(GoogleAdError)> OnBannerAdLoadFailed;
    std::function<void(GoogleAdValue)> OnAdPaid;
    std::function<void()> OnAdClicked;

  private:
    AdFormat format() const;
    void updateStage();

    GoogleAdsSdkSim* sdk_;
    std::string unitId_;
    GoogleAdSize size_;
    GoogleAdPosition position_;
    std::optional<GoogleResponseInfo> response_;
    bool visible_ = false;
    bool loading_ = false;
    int generation_ = 0;
};

class GoogleAdsSdkSim : public engine::EngineModule {
  public:
    using FullscreenLoaded =
        std::function<void(std::shared_ptr<GoogleFullscreenAd>, std::optional<GoogleAdError>)>;

    static GoogleAdsSdkSim& get();
    GoogleAdsSdkSim();

    void Initialize(std::function<void(GoogleInitializationStatus)> onComplete);
    void SetRequestConfiguration(GoogleRequestConfiguration config) { config_ = std::move(config); }
    const GoogleRequestConfiguration& requestConfiguration() const { return config_; }
    void SetRaiseAdEventsOnMainThread(bool v) { mainThreadEvents_ = v; }
    bool raisesAdEventsOnMainThread() const { return mainThreadEvents_; }

    void LoadInterstitial(const std::string& unitId, const GoogleAdRequest& request,
                          FullscreenLoaded onLoaded);
    void LoadRewarded(const std::string& unitId, const GoogleAdRequest& request,
                      FullscreenLoaded onLoaded);
    void LoadAppOpen(const std::string& unitId, GoogleScreenOrientation orientation,
                     const GoogleAdRequest& request, FullscreenLoaded onLoaded);
    std::shared_ptr<GoogleBannerView> CreateBannerView(const std::string& unitId, GoogleAdSize size,
                                                       GoogleAdPosition position);

    // The SDK's wall clock; a tester may move it on to see adverts expire.
    std::chrono::system_clock::time_point Now() const {
        return std::chrono::system_clock::now() + skew_;
    }
    void SkipClock(std::chrono::seconds by) { skew_ += by; }
    static GoogleScreenOrientation CurrentOrientation();

    int loadsStarted() const { return loadsStarted_; }
    SimNetwork& network() { return net_; }

  private:
    friend class GoogleFullscreenAd;
    friend class GoogleBannerView;

    void loadFullscreen(AdFormat f, const std::string& unitId, FullscreenLoaded onLoaded);
    GoogleResponseInfo response(AdFormat f);
    // The outcome of one load: a response, or the error it fails with.
    std::optional<GoogleAdError> drawLoad(AdFormat f, double& latency);

    SimNetwork net_;
    GoogleRequestConfiguration config_;
    bool mainThreadEvents_ = false;
    bool initializeRequested_ = false;
    std::chrono::seconds skew_{0};
    int loadsStarted_ = 0;
};

}  // namespace platform::ads
