#pragma once
// What the simulated ad networks currently have on the screen, for whoever draws it and for
// whoever taps it (the test-advert overlay, the scenario dump, the autoplay bot).
//
// The networks own the state and advance it on the game thread; the overlay only reads it and
// forwards the player's close tap. At most one full-screen advert is up at a time across every
// network, as on a phone. Banner and MREC are views that stay up until hidden.

#include <string>

namespace platform::ads {

enum class AdFormat { Interstitial, Rewarded, Banner, AppOpen, MREC };

// "Interstitial", "Rewarded", "Banner", "AppOpen", "MREC" (the advert-kind names the SDK writes).
const char* ToString(AdFormat format);

enum class ViewPosition { TopCenter, Centered, BottomCenter };

struct FullscreenAd {
    AdFormat format = AdFormat::Interstitial;
    std::string network;    // "MAX" / "AdMob" style display name of the network that filled it
    std::string placement;  // the placement the game asked with
    double elapsed = 0.0;       // unscaled seconds since it came on screen
    double closeAfter = 0.0;    // the close control appears once elapsed >= closeAfter
    double watchTime = 0.0;     // rewarded only: the reward is reported once elapsed >= watchTime
    bool rewardReported = false;  // rewarded only: the network has reported the reward

    bool closeable() const { return elapsed >= closeAfter; }
};

struct AdView {
    bool visible = false;
    ViewPosition position = ViewPosition::BottomCenter;
    std::string network;
};

class AdStage {
  public:
    // Banner height at the 1080 x 1920 reference, in reference pixels (a 50 dp strip on a
    // 3x-density phone); screens leave this much room at the bottom while a banner is shown.
    static constexpr float kBannerReferenceHeight = 150.0f;
    // MREC is 300 x 250 dp.
    static constexpr float kMrecReferenceWidth = 900.0f;
    static constexpr float kMrecReferenceHeight = 750.0f;

    static AdStage& instance();

    // Null when no full-screen advert is up.
    const FullscreenAd* showing() const;
    const AdView& banner() const;
    const AdView& mrec() const;

    // The player's tap on the close control. Ignored unless an advert is up and closeable();
    // closing a rewarded advert before rewardReported forfeits the reward.
    void requestClose();

    // --- for the simulated networks only ---
    void begin(const FullscreenAd& ad);
    FullscreenAd* current();
    void end();
    AdView& bannerView();
    AdView& mrecView();
    bool closeRequested() const;
    void clearCloseRequest();
    // Forgets everything (tests, scene-independent restarts).
    void reset();

  private:
    bool showing_ = false;
    bool closeRequested_ = false;
    FullscreenAd ad_;
    AdView banner_;
    AdView mrec_;
};

}  // namespace platform::ads
