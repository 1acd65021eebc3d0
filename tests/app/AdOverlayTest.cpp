// The test adverts over the real scenes, driven as the networks drive them (through the stage):
// what a player sees, what a tap can reach while one is up, the sound, and the dump.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "TinyBoardParts.h"
#include "app/ScenarioRunner.h"
#include "backend/headless/HeadlessBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/level/GameManager.h"
#include "kestrio/mediation/KSMediationManager.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/AdStage.h"
#include "scenes/SceneCatalog.h"

namespace {

using platform::ads::AdFormat;
using platform::ads::AdOverlay;
using platform::ads::AdStage;
using platform::ads::FullscreenAd;
using Json = nlohmann::json;

// Describes an advert for the stage to show, with the placement name following from the format.
// The watch time applies to rewarded adverts only; the others get 0 whatever is passed.
FullscreenAd advert(AdFormat format, double closeAfter = 5, double watchTime = 15) {
    FullscreenAd ad;
    ad.format = format;
    ad.network = "MAX";
    ad.placement = format == AdFormat::Rewarded ? "ReviveRewardedAd" : "RestartIntersitial";
    ad.closeAfter = closeAfter;
    ad.watchTime = format == AdFormat::Rewarded ? watchTime : 0;
    return ad;
}

struct ReadyUnit : Kestrio::IKSMediationAd {
    Kestrio::KSAdType kind;
    explicit ReadyUnit(Kestrio::KSAdType k) : kind(k) {}
    Kestrio::KSAdType AdType() const override { return kind; }
    bool IsReady() const override { return true; }
    bool IsShowing() const override { return false; }
    void Load() override {}
};

// Runs the real scenes on a headless backend. Tests start and end adverts on the stage and drive
// the scenes with short scripts, then read the overlay, the audio mix or the JSON dump. The stage
// and the preference store are shared beyond a single test, so they are set up afresh and put back
// each time.
class AdOverlayTest : public testing::Test {
  protected:
    void SetUp() override {
        AdStage::instance().reset();
        // Preferences live in the test's own temporary folder, so values written by one test do
        // not reach the next.
        engine::PrefStore::open(scratch_.path()).setInt("isTutorial", 0);
        scenes::SceneCatalog::registerAll(e);
        AdOverlay::install();
    }
    void TearDown() override {
        AdStage::instance().reset();
        engine::PrefStore::close();
    }

    // Runs a script against the same engine, so state carries over from one call to the next.
    // Errors are cleared first and belong to the latest run only, while output keeps piling up,
    // which is why lastDump takes the last line.
    int run(const std::string& script) {
        err_.str("");
        std::istringstream in(script);
        return runner.run(in, "t.txt");
    }
    Json lastDump() const { return apptest::jsonLines(out_.str()).back(); }
    AdOverlay& overlay() { return *AdOverlay::find(); }
    engine::AudioSystem& audio() { return e.module<engine::AudioSystem>(); }
    bool silent() {
        // Filled with -1 so that a mixer which wrote nothing would read as sound, not as silence.
        // The 128 samples are 64 frames of two channels.
        std::vector<float> mix(128, -1.0f);
        audio().mix(mix.data(), 64, 2);
        for (float s : mix) {
            if (s != 0.0f) {
                return false;
            }
        }
        return true;
    }
    // A level sound that plays under whatever the test does.
    void hum() {
        auto* src = engine::GameObject::create("Hum")->addComponent<engine::AudioSource>();
        // Tests load scenes after starting the sound, and it has to outlive those loads to show
        // whether the mix is muted.
        e.keepAcrossLoads(&src->gameObject());
        // A constant 0.25 rather than a wave, so no stretch of the clip itself mixes to zero.
        std::vector<float> pcm(48000 * 4, 0.25f);
        src->clip = std::make_shared<const engine::AudioClip>("hum", std::move(pcm));
        src->loop = true;
        src->play();
    }

    // Declaration order matters: the engine is built on the backend and the runner on the engine
    // and both streams, and they are destroyed in reverse.
    apptest::TempFolder scratch_;
    backend::HeadlessBackend hb;
    engine::Engine e{&hb};
    std::ostringstream out_, err_;
    app::ScenarioRunner runner{e, out_, err_};
};

// Tries a tap and then a drag, each first under an advert and again after it ends. The second try
// proves that the first failed because of the advert and not because the action was impossible.
TEST_F(AdOverlayTest, AFullscreenAdvertTakesEveryTouchUntilItEnds) {
    ASSERT_EQ(run("load 2\nframes 3\n"), 0) << err_.str();
    AdStage::instance().begin(advert(AdFormat::Interstitial));
    ASSERT_EQ(run("frames 1\ntap StartButton\n"), app::ScenarioRunner::kFailed);
    EXPECT_NE(err_.str().find("in front there: 'AdFullscreen'"), std::string::npos) << err_.str();
    // The failed tap must also leave no trace in the game, so the state is checked besides the
    // runner's result.
    EXPECT_EQ(game::GameManager::Instance->_gameState, game::GameState::NotStarted);

    AdStage::instance().end();
    ASSERT_EQ(run("frames 1\ntap StartButton\n"), 0) << err_.str();
    EXPECT_EQ(game::GameManager::Instance->_gameState, game::GameState::Started);

    // A piece under an advert stays where it is; the same drag goes through once it is gone.
    ASSERT_EQ(run("dump\n"), 0);
    Json slots = lastDump()["slots"];
    int freeSlot = -1;
    // There is no break, so the last empty slot wins; any empty one would serve.
    for (const Json& s : slots) {
        if (s["empty"] == true) {
            freeSlot = s["i"];
        }
    }
    // Still -1 if the board had no empty slot, in which case the drag below would have no target.
    ASSERT_GE(freeSlot, 0);
    std::string drag = "drag hold " + std::to_string(freeSlot) + "\n";
    AdStage::instance().begin(advert(AdFormat::Rewarded));
    ASSERT_EQ(run("frames 1\n" + drag), app::ScenarioRunner::kFailed);
    EXPECT_NE(err_.str().find("did not pick up"), std::string::npos) << err_.str();
    AdStage::instance().end();
    ASSERT_EQ(run("frames 1\n" + drag + "dump\n"), 0) << err_.str();
    // The slot found empty earlier is now filled, so the piece really landed there.
    EXPECT_EQ(lastDump()["slots"][freeSlot]["empty"], false);
}

// Covers both routes for keys: a scripted press that would change the game, and a raw press read
// back through Input frame by frame.
TEST_F(AdOverlayTest, AFullscreenAdvertTakesEveryKeyUntilItEnds) {
    using engine::Input;
    using engine::Key;
    ASSERT_EQ(run("load 2\nframes 3\ntap StartButton\nframes 1\n"), 0) << err_.str();
    ASSERT_EQ(game::GameManager::Instance->_gameState, game::GameState::Started);
    AdStage::instance().begin(advert(AdFormat::Rewarded));
    // The level's debug key would win it.
    ASSERT_EQ(run("frames 1\nkey D\nframes 2\n"), 0) << err_.str();
    EXPECT_EQ(game::GameManager::Instance->_gameState, game::GameState::Started);
    // A key pressed and held under the advert reads neither pressed nor held.
    e.input().keyPress(Key::Left);
    e.frame();
    EXPECT_FALSE(Input::keyDown(Key::Left));
    EXPECT_FALSE(Input::keyHeld(Key::Left));
    // A second frame checks the hold by itself, after the frame in which the press arrived.
    e.frame();
    EXPECT_FALSE(Input::keyHeld(Key::Left));

    AdStage::instance().end();
    e.frame();
    EXPECT_TRUE(Input::keyHeld(Key::Left)) << "still held once the advert is gone";
    EXPECT_FALSE(Input::keyDown(Key::Left)) << "its press went to the advert";
    e.input().keyRelease(Key::Left);
    // The same key now wins the level, which shows that it was the advert that stopped it before.
    ASSERT_EQ(run("key D\nframes 2\n"), 0) << err_.str();
    EXPECT_EQ(game::GameManager::Instance->_gameState, game::GameState::Win);
}

// Uses one fixed finger position before and after the advert may be closed, so only the control's
// state differs between the two presses.
TEST_F(AdOverlayTest, TheCloseControlShowsOnlyOnceTheAdvertMayBeClosed) {
    ASSERT_EQ(run("load 2\nframes 2\n"), 0) << err_.str();
    AdStage& stage = AdStage::instance();
    stage.begin(advert(AdFormat::Interstitial, 5));
    ASSERT_EQ(run("frames 1\n"), 0);
    engine::GameObject* close = overlay().parts.close.get();
    ASSERT_TRUE(close);
    EXPECT_FALSE(close->activeInHierarchy());
    // A finger where the control will be lands on the advert and closes nothing.
    close->setActive(true);
    // The control is switched on just long enough to read its rectangle, then hidden again before
    // any input is sent.
    engine::Vec2 at = close->getComponent<engine::RectTransform>()->screenRect().center();
    close->setActive(false);
    std::string press = "touch began " + std::to_string(at.x) + " " + std::to_string(at.y) +
                        "\ntouch ended " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n";
    ASSERT_EQ(run(press), 0) << err_.str();
    EXPECT_FALSE(stage.closeRequested());
    // Tapping the control by name has to fail as well while it is hidden.
    EXPECT_EQ(run("tap AdCloseButton\n"), app::ScenarioRunner::kFailed);
    EXPECT_FALSE(stage.closeRequested());

    // Sets the advert's clock directly to its closeAfter of 5 instead of running five seconds of
    // frames.
    stage.current()->elapsed = 5;
    ASSERT_EQ(run("frames 1\n"), 0);
    EXPECT_TRUE(close->activeInHierarchy());
    ASSERT_EQ(run(press), 0) << err_.str();
    EXPECT_TRUE(stage.closeRequested()) << "the same finger now presses the close control";
    // Cleared so that the tap by name has to raise the request by itself.
    stage.clearCloseRequest();
    ASSERT_EQ(run("tap AdCloseButton\n"), 0) << err_.str();
    EXPECT_TRUE(stage.closeRequested());
    // The stage stays as it is until the network acts on the request.
    EXPECT_NE(stage.showing(), nullptr);
}

// Puts each format on the stage at a chosen moment of its run and compares every text and visible
// part after one frame.
TEST_F(AdOverlayTest, WhatEachFullscreenAdvertSaysAsItPlays) {
    struct Case {
        AdFormat format;
        double elapsed;
        bool rewarded;
        bool closeable;
        const char* kind;
        const char* countdown;  // null: no countdown on show
        const char* status;
        const char* warning;
        const char* close;
    };
    // Remaining seconds round up: 3.2 s into a 5 s wait leaves 1.8 and shows 2. A rewarded advert
    // has two limits, so at 6 s it may be closed, yet still counts 9 s down to the reward.
    const Case cases[] = {
        {AdFormat::Interstitial, 0, false, false, "Interstitial advert", "5",
         "You can close it in 5 s", "", "Close"},
        {AdFormat::Interstitial, 3.2, false, false, "Interstitial advert", "2",
         "You can close it in 2 s", "", "Close"},
        {AdFormat::Interstitial, 5, false, true, "Interstitial advert", nullptr,
         "You can close it now", "", "Close"},
        {AdFormat::AppOpen, 0, false, true, "App-open advert", nullptr, "You can close it now", "",
         "Close"},
        {AdFormat::Rewarded, 0, false, false, "Rewarded advert", "15", "Reward in 15 s",
         "Closing before the end forfeits the reward", "Close, no reward"},
        {AdFormat::Rewarded, 6, false, true, "Rewarded advert", "9", "Reward in 9 s",
         "Closing before the end forfeits the reward", "Close, no reward"},
        {AdFormat::Rewarded, 15, true, true, "Rewarded advert", nullptr, "Reward earned!",
         "The reward is yours: close when you like", "Close"},
    };
    ASSERT_EQ(run("load 1\nframes 2\n"), 0) << err_.str();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " at " + std::to_string(c.elapsed));
        // App-open adverts get a wait of 0 and can be closed from the first frame; the others wait
        // 5 s.
        FullscreenAd ad = advert(c.format, c.format == AdFormat::AppOpen ? 0 : 5);
        ad.elapsed = c.elapsed;
        // The earned state comes from this flag, set by hand here, as no network is running to
        // report a reward.
        ad.rewardReported = c.rewarded;
        AdStage::instance().begin(ad);
        ASSERT_EQ(run("frames 1\n"), 0);
        const AdOverlay::Parts& p = overlay().parts;
        EXPECT_TRUE(p.fullscreen->activeInHierarchy());
        EXPECT_EQ(p.kind->text(), c.kind);
        EXPECT_EQ(p.network->text(), "MAX");
        EXPECT_EQ(p.placement->text(), "Placement: " + ad.placement);
        EXPECT_EQ(p.countdown->gameObject().activeInHierarchy(), c.countdown != nullptr);
        EXPECT_EQ(p.earnedIcon->activeInHierarchy(), c.rewarded) << "a tick once it paid";
        // Rows without a countdown check only that it is hidden, since its text does not matter
        // then.
        if (c.countdown) {
            EXPECT_EQ(p.countdown->text(), c.countdown);
        }
        EXPECT_EQ(p.status->text(), c.status);
        EXPECT_EQ(p.warning->text(), c.warning);
        EXPECT_EQ(p.close->activeInHierarchy(), c.closeable);
        EXPECT_EQ(p.closeText->text(), c.close);
        AdStage::instance().end();
    }
    // The overlay follows the stage on the next frame, so one has to run before it can be seen to
    // close.
    ASSERT_EQ(run("frames 1\n"), 0);
    EXPECT_FALSE(overlay().parts.fullscreen->activeInHierarchy());
}

// The player's sound setting (1 on, 0 off), and whether a scene loads while the advert is up
// (its game screen sets the sound from the setting as it is made).
TEST_F(AdOverlayTest, SoundsAreMutedUnderAnAdvertAndThePlayersSettingComesBack) {
    struct Case {
        int sound;
        bool reloadDuringAdvert;
    };
    // Both settings are tried with and without a reload, because a scene loaded under the advert
    // must neither break the mute nor lose the setting.
    const Case cases[] = {{1, false}, {0, false}, {1, true}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("sound " + std::to_string(c.sound) + (c.reloadDuringAdvert ? ", reload" : ""));
        // Written before the load, since the game screen reads the setting as it is made.
        engine::PrefStore::current().setInt("soundStatus", c.sound);
        ASSERT_EQ(run("load 2\nframes 2\n"), 0) << err_.str();
        hum();
        // Checks the starting point: with sound on the hum must be heard, or the silence under the
        // advert would prove nothing.
        EXPECT_EQ(silent(), c.sound == 0);
        AdStage::instance().begin(advert(AdFormat::Rewarded));
        ASSERT_EQ(run(c.reloadDuringAdvert ? "frames 1\nload 2\nframes 2\n" : "frames 1\n"), 0);
        EXPECT_TRUE(audio().muted());
        EXPECT_TRUE(silent());
        AdStage::instance().end();
        ASSERT_EQ(run("frames 1\n"), 0);
        // Muting and pausing are separate states: the advert's mute must be gone in every row,
        // while the pause still follows the player's setting.
        EXPECT_FALSE(audio().muted());
        EXPECT_EQ(audio().paused(), c.sound == 0);
        EXPECT_EQ(silent(), c.sound == 0);
        // The hum survives scene loads, so it is stopped before the next row starts its own.
        audio().stopAll();
    }
}

// Checks position and size in pixels on portrait, tablet-like and landscape screens, with half a
// pixel of tolerance for rounding.
TEST_F(AdOverlayTest, BannerAndMrecStandWhereTheNetworkPutsThemScaledLikeTheScreens) {
    struct Case {
        int width, height;
    };
    const Case cases[] = {{1080, 1920}, {720, 1600}, {1536, 2048}, {1280, 720}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        AdStage::instance().reset();
        // Each size needs its own backend and engine, because the fixture's pair was built with a
        // fixed screen.
        backend::HeadlessBackend screen(c.width, c.height);
        engine::Engine own(&screen);
        AdOverlay& o = AdOverlay::install();
        AdStage::instance().bannerView().visible = true;
        AdStage::instance().bannerView().network = "AdMob";
        AdStage::instance().mrecView().visible = true;
        AdStage::instance().mrecView().position = platform::ads::ViewPosition::Centered;
        own.runFrames(2);
        // Screens scale from the reference half by width, half by height.
        float scale = std::sqrt(c.width / 1080.0f * (c.height / 1920.0f));
        // At 1080x1920 the scale is 1; at 1280x720 it is the root of 1.185 times 0.375, about
        // 0.667.
        ASSERT_TRUE(o.parts.banner->activeInHierarchy());
        engine::Rect banner = o.parts.banner->getComponent<engine::RectTransform>()->screenRect();
        // Screen y grows upwards: 0 is the bottom edge, and the top-centre case below compares
        // max().y with the full height.
        EXPECT_NEAR(banner.min().y, 0, 0.5f);
        EXPECT_NEAR(banner.height, AdStage::kBannerReferenceHeight * scale, 0.5f);
        EXPECT_NEAR(banner.width, c.width, 0.5f);
        EXPECT_NE(o.parts.bannerText->text().find("AdMob"), std::string::npos);
        engine::Rect mrec = o.parts.mrec->getComponent<engine::RectTransform>()->screenRect();
        EXPECT_NEAR(mrec.center().x, c.width / 2.0f, 0.5f);
        EXPECT_NEAR(mrec.center().y, c.height / 2.0f, 0.5f);
        EXPECT_NEAR(mrec.width, AdStage::kMrecReferenceWidth * scale, 0.5f);
        EXPECT_NEAR(mrec.height, AdStage::kMrecReferenceHeight * scale, 0.5f);

        AdStage::instance().bannerView().position = platform::ads::ViewPosition::TopCenter;
        AdStage::instance().mrecView().visible = false;
        own.runFrames(1);
        // The rectangle is a copy taken before the move, so it has to be read again after the
        // frame.
        banner = o.parts.banner->getComponent<engine::RectTransform>()->screenRect();
        EXPECT_NEAR(banner.max().y, c.height, 0.5f);
        EXPECT_FALSE(o.parts.mrec->activeInHierarchy());
    }
}

TEST_F(AdOverlayTest, TheOverlaySurvivesSceneLoadsAndIsMadeOnce) {
    AdOverlay* first = AdOverlay::find();
    // A second install must hand back the existing overlay rather than stack another on top.
    EXPECT_EQ(&AdOverlay::install(), first);
    ASSERT_EQ(run("load 1\nframes 2\nload 2\nframes 2\n"), 0) << err_.str();
    EXPECT_EQ(AdOverlay::find(), first);
    // Surviving as an object is not enough: after the loads it must still react to the stage.
    AdStage::instance().bannerView().visible = true;
    ASSERT_EQ(run("frames 1\n"), 0);
    EXPECT_TRUE(first->parts.banner->activeInHierarchy());
}

TEST_F(AdOverlayTest, DumpTellsWhatIsOnScreenAndWhatCouldShowInEveryScene) {
    // Four dumps: one before any scene is loaded, then one in each of scenes 0, 1 and 2.
    ASSERT_EQ(run("dump\nload 0\nframes 1\ndump\nload 1\nframes 2\ndump\nload 2\nframes 2\ndump\n"),
              0)
        << err_.str();
    const Json idle = Json::parse(
        R"({"showing":null,"ready":{"Interstitial":false,"Rewarded":false,"Banner":false,)"
        R"("AppOpen":false,"MREC":false},"banner":false,"mrec":false})");
    std::vector<Json> dumps = apptest::jsonLines(out_.str());
    ASSERT_EQ(dumps.size(), 4u);
    for (const Json& d : dumps) {
        EXPECT_EQ(d["ads"], idle) << d.dump();
    }

    // "ready" comes from the registered units and "showing" from the stage, so the two are set up
    // independently here.
    ReadyUnit rewarded(Kestrio::KSAdType::Rewarded), banner(Kestrio::KSAdType::Banner);
    Kestrio::KSMediationManager& m = Kestrio::KSMediationManager::Instance();
    m.AddAdUnit(&rewarded);
    m.AddAdUnit(&banner);
    AdStage::instance().begin(advert(AdFormat::Rewarded));
    AdStage::instance().bannerView().visible = true;
    ASSERT_EQ(run("dump\n"), 0);
    // The units are locals while the manager is a shared instance, so they are taken out before
    // they go out of scope. The dump was written earlier and still holds their state.
    m.RemoveAdUnit(&rewarded);
    m.RemoveAdUnit(&banner);
    EXPECT_EQ(lastDump()["ads"],
              Json::parse(R"({"showing":{"kind":"Rewarded","network":"MAX",)"
                          R"("placement":"ReviveRewardedAd"},"ready":{"Interstitial":false,)"
                          R"("Rewarded":true,"Banner":true,"AppOpen":false,"MREC":false},)"
                          R"("banner":true,"mrec":false})"));
}

}  // namespace
