// The test adverts drawn over the real level scene through the window backend (SDL's offscreen
// driver), at phone, tablet and landscape sizes: a full-screen advert hides every pixel of the
// game, the banner fills its strip at the bottom and the MREC its rectangle at the centre.
// With SLOTSORT_SHOT_DIR set, each picture is also saved there to be looked at.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "backend/sdl/OffscreenGl.h"
#include "backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Image.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/AdStage.h"
#include "scenes/SceneCatalog.h"
#include "support/TempDir.h"

namespace {

using engine::Color32;
using platform::ads::AdFormat;
using platform::ads::AdOverlay;
using platform::ads::AdStage;

enum class Shot { Interstitial, RewardedWatching, RewardedEarned, AppOpen, Banner, Mrec };

// One advert state at one window size. The name serves twice, as the gtest case name and as the
// file name of a saved picture, so it must be unique and hold only letters, digits and
// underscores.
struct Case {
    const char* name;
    Shot shot;
    int width, height;
};

// Scales the 0..1 colour to 0..255 and lets each channel be off by up to 3: 0.93 becomes 237, so
// 234 to 240 pass. Alpha is not compared.
bool near(Color32 a, const engine::Color& b) {
    auto close = [](int x, float y) {
        return std::abs(x - static_cast<int>(std::lround(y * 255))) <= 3;
    };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

std::string text(Color32 c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// The advert stage and the preference store outlive a single case, so both are put back around
// each one; otherwise an advert begun by one case could still be showing in the next.
class AdOverlayRender : public testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        AdStage::instance().reset();
        // Written into a store in the case's own folder, so the value is already there when the
        // test body loads the level.
        engine::PrefStore::open(dir_.path()).setInt("isTutorial", 0);
    }
    void TearDown() override {
        // The engine goes before the window because it was built on a raw pointer to it. The
        // folder outlasts the store, since dir_ is destroyed with the fixture, after this has run.
        engine_.reset();
        window_.reset();
        AdStage::instance().reset();
        engine::PrefStore::close();
    }

    testsupport::TempDir dir_{"ads"};
    std::unique_ptr<backend::SdlBackend> window_;
    std::unique_ptr<engine::Engine> engine_;
};

// Draws the level, puts one advert state on the stage, draws again and samples single pixels of
// the result. Full-screen adverts are compared with the backdrop's own colour, the banner and the
// MREC with a fixed paper colour just inside and just outside their edges.
TEST_P(AdOverlayRender, TheAdvertCoversWhatItShould) {
    const Case& c = GetParam();
    std::string why;
    window_ = sdltest::openOffscreenBackend(c.width, c.height, why);
    ASSERT_TRUE(window_) << why;
    // Must be on before the frames below are drawn, as the picture is read back through
    // lastFrame().
    window_->setKeepFrames(true);
    engine_ = std::make_unique<engine::Engine>(window_.get());
    scenes::SceneCatalog::registerAll(*engine_);
    AdOverlay& overlay = AdOverlay::install();
    engine_->loadScene(scenes::SceneCatalog::kNormalLevel);
    engine_->runFrames(3);

    AdStage& stage = AdStage::instance();
    platform::ads::FullscreenAd ad;
    ad.network = "MAX";
    ad.closeAfter = 5;
    // The full-screen cases only fill in the local ad, which is handed to the stage after the
    // switch; the banner and MREC cases change the stage's views directly and leave ad unused.
    switch (c.shot) {
        case Shot::Interstitial:
            ad.format = AdFormat::Interstitial;
            ad.placement = "RestartIntersitial";
            // The time is set rather than waited for: 2.2 of the 5 seconds before closing have
            // passed, so the advert is drawn partway through its countdown.
            ad.elapsed = 2.2;
            break;
        case Shot::RewardedWatching:
        case Shot::RewardedEarned:
            ad.format = AdFormat::Rewarded;
            ad.placement = "ReviveRewardedAd";
            ad.watchTime = 15;
            // With a watch time of 15, 15.2 is just past the end and 3.5 well short of it. The
            // reported flag is set to agree, so the two rewarded shots show different states.
            ad.elapsed = c.shot == Shot::RewardedEarned ? 15.2 : 3.5;
            ad.rewardReported = c.shot == Shot::RewardedEarned;
            break;
        case Shot::AppOpen:
            ad.format = AdFormat::AppOpen;
            ad.placement = "default";
            ad.closeAfter = 0;
            break;
        case Shot::Banner:
            stage.bannerView().visible = true;
            stage.bannerView().network = "MAX";
            break;
        case Shot::Mrec:
            stage.mrecView().visible = true;
            stage.mrecView().position = platform::ads::ViewPosition::Centered;
            stage.mrecView().network = "Google Ads";
            break;
    }
    bool fullscreen = c.shot != Shot::Banner && c.shot != Shot::Mrec;
    if (fullscreen) {
        stage.begin(ad);
    }
    // The stage changed after the first three frames, so more must be drawn before the last frame
    // can show the advert.
    engine_->runFrames(3);
    const backend::Screenshot& shot = window_->lastFrame();
    ASSERT_FALSE(shot.empty());
    if (const char* out = std::getenv("SLOTSORT_SHOT_DIR")) {
        shot.savePng(std::filesystem::path(out) / (std::string(c.name) + ".png"));
    }

    // The geometric mean of the width and height ratios to a 1080x1920 reference. At 540x960 both
    // are 0.5, so the scale is 0.5; at 720x1600 they are 0.667 and 0.833, giving about 0.745. The
    // expected strip and rectangle sizes follow from it.
    const float scale = std::sqrt(c.width / 1080.0f * (c.height / 1920.0f));
    const int w = c.width, h = c.height;
    if (fullscreen) {
        // Opaque: at the edges and corners, beside the card, only the advert's own colour.
        engine::Color back = overlay.parts.backdrop->color();
        // Points 4 pixels in from the edges, clear of the card. At 540x960 they are (4,4),
        // (535,4), (4,480), (535,320) and (270,4).
        const int points[][2] = {{4, 4}, {w - 5, 4}, {4, h / 2}, {w - 5, h / 3}, {w / 2, 4}};
        for (const auto& p : points) {
            EXPECT_TRUE(near(shot.pixel(p[0], p[1]), back))
                << "at " << p[0] << "," << p[1] << ": " << text(shot.pixel(p[0], p[1]));
        }
    } else if (c.shot == Shot::Banner) {
        // Rows count up from the bottom, so the strip covers y from 0 to about this height. It is
        // sampled at its middle and 2 pixels below its top, near the right edge.
        const int strip = static_cast<int>(AdStage::kBannerReferenceHeight * scale);
        const engine::Color paper(0.93f, 0.94f, 0.97f);
        EXPECT_TRUE(near(shot.pixel(w - 5, strip / 2), paper))
            << text(shot.pixel(w - 5, strip / 2));
        EXPECT_TRUE(near(shot.pixel(w - 5, strip - 2), paper))
            << text(shot.pixel(w - 5, strip - 2));
        // Three pixels above the computed top leaves room for the fraction dropped by the cast.
        EXPECT_FALSE(near(shot.pixel(w - 5, strip + 3), paper)) << "the strip is no taller";
    } else {
        const engine::Color paper(0.93f, 0.94f, 0.97f);
        // Half the rectangle's width in pixels, measured from the screen's centre: one sample lies
        // 30 pixels inside the left edge, the other 6 pixels outside it.
        const int half = static_cast<int>(AdStage::kMrecReferenceWidth * scale / 2);
        EXPECT_TRUE(near(shot.pixel(w / 2 - half + 30, h / 2 + 60), paper))
            << text(shot.pixel(w / 2 - half + 30, h / 2 + 60));
        EXPECT_FALSE(near(shot.pixel(w / 2 - half - 6, h / 2), paper))
            << "the rectangle is no wider";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shots, AdOverlayRender,
    testing::Values(Case{"interstitial_9x16", Shot::Interstitial, 540, 960},
                    Case{"interstitial_9x20", Shot::Interstitial, 720, 1600},
                    Case{"interstitial_3x4", Shot::Interstitial, 768, 1024},
                    Case{"interstitial_landscape", Shot::Interstitial, 1280, 720},
                    Case{"rewarded_watching_9x16", Shot::RewardedWatching, 540, 960},
                    Case{"rewarded_watching_9x20", Shot::RewardedWatching, 720, 1600},
                    Case{"rewarded_watching_3x4", Shot::RewardedWatching, 768, 1024},
                    Case{"rewarded_watching_landscape", Shot::RewardedWatching, 1280, 720},
                    Case{"rewarded_earned_9x16", Shot::RewardedEarned, 540, 960},
                    Case{"rewarded_earned_9x20", Shot::RewardedEarned, 720, 1600},
                    Case{"appopen_9x16", Shot::AppOpen, 540, 960},
                    Case{"appopen_9x20", Shot::AppOpen, 720, 1600},
                    Case{"appopen_landscape", Shot::AppOpen, 1280, 720},
                    Case{"banner_9x16", Shot::Banner, 540, 960},
                    Case{"banner_9x20", Shot::Banner, 720, 1600},
                    Case{"mrec_9x16", Shot::Mrec, 540, 960},
                    Case{"mrec_9x20", Shot::Mrec, 720, 1600}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
