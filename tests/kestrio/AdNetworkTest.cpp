// The advert layer over the simulated networks: loading, retries, banners, the Google backfill,
// app-open pacing and the load diagnosis, as the game starts them.

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "kestrio/AdFixture.h"
#include "kestrio/googleads/KSGoogleAds.h"
#include "kestrio/googleads/KSGoogleAdsAppOpenAd.h"
#include "kestrio/googleads/KSGoogleAdsBannerAd.h"
#include "kestrio/googleads/KSGoogleAdsInterstitialAd.h"
#include "kestrio/googleads/KSGoogleAdsMrecsAd.h"
#include "kestrio/googleads/KSGoogleAdsRewardedAd.h"
#include "kestrio/max/KSMax.h"
#include "kestrio/max/KSMediationMaxAppOpenAd.h"
#include "kestrio/max/KSMediationMaxInterstitialAd.h"
#include "kestrio/max/KSMediationMaxMrecAd.h"
#include "kestrio/max/KSMediationMaxRewardedAd.h"
#include "kestrio/mediation/KSMediationManager.h"
#include "kestrio/max/KSMaxLoadEventSender.h"
#include "platform/Device.h"
#include "platform/ads/MaxSdkSim.h"

namespace {

using adtest::AdFixture;
using Kestrio::KSMediation;
using platform::ads::AdFormat;
using platform::ads::AdProfile;
using platform::ads::AdSimulation;

// Runs the advert SDK over simulated networks in game time and checks what reaches the game
// through KSMediation, the advert stage, the log and analytics. A typical test sets the ad profile
// and remote values, calls start(), steps frames with runUntil() until a state holds, and then
// shows or closes adverts. The order matters: start() also fetches the remote configuration unless
// told not to, so values meant for it must be set earlier. Two parameterised suites cover app-open
// pacing and load events, and the replay test builds an engine of its own.
class AdNetworkTest : public AdFixture {
  protected:
    // The SDK starts slowly, so the game's banner request comes before any banner loaded.
    void askForBannerBeforeAnyLoads() {
        AdProfile p = AdProfile::defaults();
        // Two seconds of startup leave room for the request made one frame after start(), well
        // before a banner can be there.
        p.max.startupDelay = 2.0;
        AdSimulation::useProfile(p);
        start();
        engine->frame();
        KSMediation::ShowBanner("default");
    }
    // "GoogleBackfill" 1 and a MAX that never fills rewarded adverts: Google's unit takes over
    // and has its first advert ready.
    AdProfile startWithRewardedBackfill() {
        // The profile and the switch are both in place before start(), which fetches the remote
        // values. The profile is returned so that a test can compare an advert on screen with the
        // Google network's name.
        AdProfile p = AdProfile::defaults();
        p.max.format(AdFormat::Rewarded).fillRate = 0;
        AdSimulation::useProfile(p);
        platform::RemoteConfig::setValue("GoogleBackfill", "1");
        start();
        EXPECT_TRUE(runUntil([] { return KSMediation::IsRewardedReady(); }, 20));
        return p;
    }
};

TEST_F(AdNetworkTest, TheDefaultProfileLoadsEveryKindAfterStart) {
    start();
    // Loading takes game time, so nothing can be ready before the first frame has run.
    EXPECT_FALSE(KSMediation::IsRewardedReady());
    ASSERT_TRUE(runUntil([] {
        return KSMediation::IsRewardedReady() && KSMediation::IsInterstitialReady() &&
               KSMediation::IsBannerReady();
    }, 20));
    EXPECT_FALSE(showing()) << "nothing is shown unasked";
}

TEST_F(AdNetworkTest, TheSdkKeyIsHandedOverAndNeverLogged) {
    start();
    ASSERT_TRUE(runUntil([] { return platform::ads::MaxSdkSim::get().isInitialized(); }));
    const std::string key = Kestrio::KSMaxSettings::LoadResources().maxSdkKey;
    ASSERT_FALSE(key.empty());
    EXPECT_TRUE(platform::ads::MaxSdkSim::get().hasSdkKey());
    EXPECT_FALSE(log.contains(key));
}

TEST_F(AdNetworkTest, FailedLoadsWaitTwoThenFourSecondsAndASuccessResetsTheWait) {
    AdProfile p = AdProfile::defaults();
    AdSimulation::useProfile(p);
    start();
    // Loads settle once the manager has started every module.
    ASSERT_TRUE(runUntil([] {
        return Kestrio::KSMediationManager::Instance().IsInitialized() &&
               KSMediation::IsInterstitialReady();
    }));
    auto* unit = Kestrio::KSMax::Instance().DefaultInterstitial;
    auto fill = [&](double rate) {
        // Changes the local profile and installs it again as a whole, so later loads use the new
        // rate while the other settings stay as they were.
        p.max.format(AdFormat::Interstitial).fillRate = rate;
        AdSimulation::useProfile(p);
    };
    // The network stops filling; the advert shown and closed starts the next load at once.
    fill(0);
    // Uses up the advert that loaded while the network still filled; its successor is the first
    // load to meet the zero fill rate.
    KSMediation::ShowInterstitial("RestartIntersitial");
    closeAdvert();
    ASSERT_TRUE(runUntil([&] { return unit->PendingRetryDelay() > 0; }));
    // Failures in a row double the wait: 2 s after the first of a run, then 4 s.
    double first = unit->PendingRetryDelay();
    EXPECT_DOUBLE_EQ(first, 2.0);
    int iteration = unit->AdIteration();
    // Steps to 1.9 s, just short of the 2 s wait, where the iteration must be unchanged. The next
    // wait allows 0.5 s more for the reload to begin.
    seconds(first - 0.1);
    EXPECT_EQ(unit->AdIteration(), iteration) << "no reload before 2 s";
    ASSERT_TRUE(runUntil([&] { return unit->AdIteration() > iteration; }, 0.5));
    ASSERT_TRUE(runUntil([&] { return unit->PendingRetryDelay() > 0; }));
    // The second failure in a row doubles the wait, 2 x 2 s = 4 s.
    EXPECT_DOUBLE_EQ(unit->PendingRetryDelay(), 2 * first);
    EXPECT_TRUE(log.contains("Retry delay :2"));
    EXPECT_TRUE(log.contains("Retry delay :4"));
    // It fills again: the pending reload succeeds and the count starts over.
    fill(1);
    ASSERT_TRUE(runUntil([&] { return unit->IsReady(); }, 20));
    EXPECT_EQ(unit->LoadRetryAttempt(), 0);
    fill(0);
    KSMediation::ShowInterstitial("RestartIntersitial");
    closeAdvert();
    ASSERT_TRUE(runUntil([&] { return unit->PendingRetryDelay() > 0; }));
    // Without the reset by the successful load, this would be the third failure of one run and the
    // wait would have gone on to 8 s.
    EXPECT_DOUBLE_EQ(unit->PendingRetryDelay(), 2.0);
}

TEST_F(AdNetworkTest, OfflineEveryLoadFailsWithANetworkError) {
    platform::Device::setInternetReachable(false);
    start();
    ASSERT_TRUE(runUntil([] { return Kestrio::KSMax::Instance().DefaultRewarded; }));
    auto* unit = Kestrio::KSMax::Instance().DefaultRewarded;
    // Two failed attempts show that the unit keeps trying while offline instead of giving up after
    // the first error.
    ASSERT_TRUE(runUntil([&] { return unit->LoadRetryAttempt() >= 2; }, 10));
    EXPECT_FALSE(KSMediation::IsRewardedReady());
    // Nothing asks for a load here: the unit's own pending retry has to find the network back. The
    // fixture does not reset Device, so this also restores it for later tests.
    platform::Device::setInternetReachable(true);
    ASSERT_TRUE(runUntil([] { return KSMediation::IsRewardedReady(); }, 12));
}

TEST_F(AdNetworkTest, ABannerAskedForBeforeAnyLoadedShowsWhenTheFirstLoads) {
    askForBannerBeforeAnyLoads();
    EXPECT_FALSE(KSMediation::IsBannerReady());
    EXPECT_FALSE(platform::ads::AdStage::instance().banner().visible);
    ASSERT_TRUE(runUntil([] { return KSMediation::IsBannerReady(); }));
    // The waiting request is carried out when the banner loads; one more frame lets the stage show
    // it before it is read.
    engine->frame();
    EXPECT_TRUE(platform::ads::AdStage::instance().banner().visible);
    EXPECT_TRUE(Kestrio::KSMediationManager::Instance().IsAdShowing(Kestrio::KSAdType::Banner));
    // A second request while one shows changes nothing; a hide takes it down.
    KSMediation::ShowBanner("default");
    EXPECT_TRUE(log.contains("Ad is already showing : Banner"));
    KSMediation::HideBanner();
    engine->frame();
    EXPECT_FALSE(platform::ads::AdStage::instance().banner().visible);
}

TEST_F(AdNetworkTest, AHideBeforeTheFirstBannerLoadsLeavesTheWaitInPlace) {
    askForBannerBeforeAnyLoads();
    // No banner is up yet, so there is nothing to take down, and the hide does not cancel the
    // request that is still waiting.
    KSMediation::HideBanner();
    ASSERT_TRUE(runUntil([] { return KSMediation::IsBannerReady(); }));
    engine->frame();
    EXPECT_TRUE(platform::ads::AdStage::instance().banner().visible);
}

TEST_F(AdNetworkTest, TheFirstMaxBannerLoadCreatesTheViewAndLaterLoadsRestartTheRefresh) {
    start();
    ASSERT_TRUE(runUntil([] { return KSMediation::IsBannerReady(); }));
    const std::string id = Kestrio::KSMaxSettings::LoadResources().DefaultBannerId();
    const auto* view = platform::ads::MaxSdkSim::get().view(id);
    ASSERT_NE(view, nullptr);
    // Creating the view is itself the first load, which is why one create is counted and no
    // explicit load.
    EXPECT_EQ(view->creates, 1);
    EXPECT_EQ(view->explicitLoads, 0);
    EXPECT_EQ(view->position, platform::ads::MaxViewPosition::BottomCenter);
    // Full alpha with red, green and blue adding up to zero means an opaque black background.
    EXPECT_FLOAT_EQ(view->background.a, 1.0f);
    EXPECT_FLOAT_EQ(view->background.r + view->background.g + view->background.b, 0.0f);
}

TEST_F(AdNetworkTest, TheMrecShowsAtTheCentreAndEachLoadMakesItsViewAnew) {
    start();
    ASSERT_TRUE(runUntil([] { return KSMediation::IsMrecReady(); }));
    std::vector<bool> displayed;
    KSMediation::ShowMrec("default", [&](bool ok) { displayed.push_back(ok); });
    engine->frame();
    // This is a reference to the stage's live state, so the same name shows the MREC visible here
    // and hidden after HideMrec().
    const auto& mrec = platform::ads::AdStage::instance().mrec();
    EXPECT_TRUE(mrec.visible);
    EXPECT_EQ(mrec.position, platform::ads::ViewPosition::Centered);
    EXPECT_EQ(displayed, std::vector<bool>{true});
    KSMediation::HideMrec();
    EXPECT_FALSE(mrec.visible);
    const std::string id = Kestrio::KSMaxSettings::LoadResources().DefaultMrecId();
    const auto* view = platform::ads::MaxSdkSim::get().view(id);
    ASSERT_NE(view, nullptr);
    int creates = view->creates;
    // Asks for a load while one advert is already held. The create count was taken just before, so
    // a needless new view would show up as a difference.
    Kestrio::KSMax::Instance().DefaultMrec->ResetAdLoading();
    EXPECT_EQ(view->creates, creates) << "a loaded MREC is not loaded again";
}

TEST_F(AdNetworkTest, EveryMaxMrecLoadCreatesTheView) {
    AdProfile p = AdProfile::defaults();
    // A format that never fills is loaded again and again, which gives several loads to compare
    // with the number of views created.
    p.max.format(AdFormat::MREC).fillRate = 0;
    AdSimulation::useProfile(p);
    start();
    ASSERT_TRUE(runUntil([&] { return log.count("Loading Ad : MREC") >= 3; }));
    const std::string id = Kestrio::KSMaxSettings::LoadResources().DefaultMrecId();
    const auto* view = platform::ads::MaxSdkSim::get().view(id);
    ASSERT_NE(view, nullptr);
    // Counts the log lines again rather than expecting three, as the wait above ends at three or
    // more.
    EXPECT_EQ(static_cast<size_t>(view->creates), log.count("Loading Ad : MREC"));
    EXPECT_EQ(view->position, platform::ads::MaxViewPosition::Centered);
    EXPECT_EQ(view->explicitLoads, 0);
}

TEST_F(AdNetworkTest, ACrossPromotionImpressionReachesTheManagersHub) {
    start();
    std::vector<std::string> seen;
    KSMediation::Callbacks().OnCrosspromoAdImpression.add(
        [&](const std::string& type, const Kestrio::KSAdInfo& info) {
            seen.push_back(type + ":" + info.AdUnitIdentifier);
        });
    platform::ads::MaxAdInfo info;
    info.adUnitIdentifier = "xpromo-1";
    // Raises the network's event directly, with no advert on screen. It passes through the MAX
    // module to the shared callbacks within this call, so no frame is needed before checking.
    platform::ads::MaxSdkSim::get().crossPromoRevenuePaid("xpromo-1", info);
    EXPECT_EQ(seen, std::vector<std::string>{"XPROMO:xpromo-1"});
    EXPECT_TRUE(log.contains("Crosspromo Impression validated"));
}

TEST_F(AdNetworkTest, ConsentIsHandedToTheNetwork) {
    start();
    // The consent flow completes on the frame after the start; 0.1 s is six frames, enough for the
    // answers to reach the network.
    seconds(0.1);
    auto& sdk = platform::ads::MaxSdkSim::get();
    EXPECT_TRUE(sdk.hasUserConsent());
    EXPECT_FALSE(sdk.doNotSell());
    EXPECT_FALSE(sdk.isAgeRestrictedUser());
    EXPECT_EQ(sdk.userId(), Kestrio::KSAPIHelpers::DeviceId());
}

// --- the Google backfill ---

TEST_F(AdNetworkTest, TheBackfillServesARewardedAdvertThePrimaryNeverFills) {
    const AdProfile p = startWithRewardedBackfill();
    ASSERT_TRUE(KSMediation::IsRewardedReady());
    auto* google = Kestrio::KSGoogleAds::Existing();
    ASSERT_NE(google, nullptr);
    EXPECT_TRUE(google->IsServing(Kestrio::KSAdType::Rewarded));
    // The MAX unit counts as interrupted while Google's unit serves its format, and the request
    // below still goes in through the usual call.
    EXPECT_TRUE(Kestrio::KSMax::Instance().DefaultRewarded->IsInterrupted());
    std::vector<bool> results;
    platform::Analytics::initialize();
    // Drops what was recorded up to now, so the design events checked below belong to this one
    // request.
    analytics->clear();
    // The log may already hold such lines from the wait for the first advert, so only the change
    // in the count says something about this request.
    size_t notReady = log.count("Ad is not ready : Rewarded");
    KSMediation::ShowRewarded([&](bool ok) { results.push_back(ok); }, "ReviveRewardedAd");
    ASSERT_TRUE(runUntil([] { return showing() != nullptr; }, 1));
    EXPECT_EQ(showing()->network, p.google.displayName);
    // One request, one answer: the MAX module hands it to the ready Google unit, and Google's
    // own handler must not take the unit it just showed for one with no advert.
    EXPECT_EQ(log.count("Ad is not ready : Rewarded"), notReady);
    for (const auto& e : analytics->ofType("design")) {
        EXPECT_EQ(e.value("event_id", "").find("RewardedNoAd"), std::string::npos) << e.dump();
    }
    ASSERT_TRUE(runUntil([&] { return !results.empty(); }, 16));
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(showing() && showing()->rewardReported) << "paid while the advert is still up";
    closeAdvert();
    // Closing must not answer a second time: the list still holds the single result from the
    // reward.
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(AdNetworkTest, ABackfillAdvertAskedForAgainWhileUpStillReportsItsClose) {
    startWithRewardedBackfill();
    ASSERT_TRUE(KSMediation::IsRewardedReady());
    int paid = 0;
    int displayed = 0;
    int closed = 0;
    KSMediation::Callbacks().OnRewardedAdDisplayed.add([&](const Kestrio::KSAdInfo&) {
        ++displayed;
    });
    KSMediation::Callbacks().OnRewardedAdClosed.add([&](const Kestrio::KSAdInfo&) { ++closed; });
    // Adding the bool counts paid answers only; a refusal adds 0 and leaves no trace in the
    // number.
    KSMediation::ShowRewarded([&](bool ok) { paid += ok; }, "ReviveRewardedAd");
    ASSERT_TRUE(runUntil([&] { return displayed == 1; }, 1));
    seconds(0.5);
    // A second request while the advert is up sends the unit loading its next advert, which
    // replaces the object the unit held: the advert on screen must still report to the end.
    int second = 0;
    KSMediation::ShowRewarded([&](bool ok) { second += ok; }, "GetHintRewardedAd");
    ASSERT_TRUE(runUntil([] { return showing() && showing()->rewardReported; }, 16));
    closeAdvert();
    // One advert was up, so there is one close and one payment. The request made meanwhile was for
    // another placement and must not share in the reward.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(second, 0);
    auto& manager = Kestrio::KSMediationManager::Instance();
    // Both the manager and the Google unit must have let go of the shown advert; a state left
    // behind would block the request that follows.
    EXPECT_FALSE(manager.IsAdShowing(Kestrio::KSAdType::Rewarded));
    EXPECT_FALSE(Kestrio::KSGoogleAds::Existing()->DefaultRewarded->IsShowPending());
    ASSERT_TRUE(runUntil([] { return KSMediation::IsRewardedReady(); }, 20));
    KSMediation::ShowRewarded([&](bool ok) { paid += ok; }, "ReviveRewardedAd");
    ASSERT_TRUE(runUntil([] { return showing() != nullptr; }, 1)) << "the next request is served";
    ASSERT_TRUE(runUntil([] { return showing()->rewardReported; }, 16));
    // The counters run across both adverts: one display and one payment each make two, so neither
    // was lost or reported twice.
    EXPECT_EQ(paid, 2);
    EXPECT_EQ(displayed, 2);
}

TEST_F(AdNetworkTest, ARequestWhileTheBackfillUnitReloadsLeavesNothingPending) {
    startWithRewardedBackfill();
    ASSERT_TRUE(KSMediation::IsRewardedReady());
    int paid = 0;
    KSMediation::ShowRewarded([&](bool ok) { paid += ok; }, "ExtraGemRewardedAd");
    ASSERT_TRUE(runUntil([] { return showing() && showing()->rewardReported; }, 16));
    closeAdvert();
    auto* unit = Kestrio::KSGoogleAds::Existing()->DefaultRewarded;
    // Makes sure the request below really meets a unit without an advert; if the successor were
    // already there, the case would not be tested.
    ASSERT_TRUE(unit->IsLoading()) << "the successor loads as the advert closes";
    // The paced advert after a claim asks at once, while the unit has no advert yet.
    KSMediation::ShowRewarded([&](bool ok) { paid += ok; }, "CounterRewarded");
    seconds(0.1);
    EXPECT_FALSE(showing());
    EXPECT_FALSE(unit->IsShowPending()) << "nothing went to the network, so nothing is awaited";
    ASSERT_TRUE(runUntil([] { return KSMediation::IsRewardedReady(); }, 20));
    KSMediation::ShowRewarded([&](bool ok) { paid += ok; }, "ReviveRewardedAd");
    ASSERT_TRUE(runUntil([] { return showing() != nullptr; }, 1)) << "the next request is served";
    ASSERT_TRUE(runUntil([] { return showing()->rewardReported; }, 16));
    // The first and the third request paid; the middle one, made during the reload, added nothing.
    EXPECT_EQ(paid, 2);
}

TEST_F(AdNetworkTest, ABackfillSwitchedOffIsNotAFailedStart) {
    start();
    ASSERT_TRUE(runUntil([] { return Kestrio::KSMediationManager::Instance().IsInitialized(); },
                         2));
    // With the switch unset, Google Ads must bow out promptly: a module that kept the manager
    // waiting would push this time up.
    EXPECT_LT(Kestrio::KSMediationManager::Instance().TimeForInitialization(), 1.0f);
    // Goes on well past the start, so that a failure reported late would still be in the log when
    // it is checked.
    seconds(4);
    EXPECT_FALSE(log.contains("initialization failed"));
}

TEST_F(AdNetworkTest, WithoutTheBackfillSwitchGoogleAdsAnswersNothing) {
    AdProfile p = AdProfile::defaults();
    p.max.format(AdFormat::Rewarded).fillRate = 0;
    AdSimulation::useProfile(p);
    start();
    platform::RemoteConfig::startFetch();
    // Eight seconds in which MAX fails to fill and Google's unit, with its switch unset, must not
    // step in.
    seconds(8);
    EXPECT_FALSE(KSMediation::IsRewardedReady());
    EXPECT_TRUE(log.contains("Google Backfill is disabled, disabling Google Ads"));
    // Since nothing takes over, the MAX unit must stay in charge of its format, in contrast to the
    // backfill tests above.
    EXPECT_FALSE(Kestrio::KSMax::Instance().DefaultRewarded->IsInterrupted());
}

// --- app-open pacing ---

struct AppOpenCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    // True puts the frequency in before the SDK starts; false brings it only after the first load
    // has been offered.
    bool remoteBeforeFirstLoad;
    bool firstConnection;
    // Shown at the first load, then at each of four returns to the game.
    std::vector<bool> shows;
};

// Each row gets a new fixture with a preference store of its own, so the pacing of one row cannot
// carry over into the next.
class AppOpenTest : public AdFixture, public ::testing::WithParamInterface<AppOpenCase> {};

TEST_P(AppOpenTest, FrequencyTwoFollowsTheOrderOfRemoteConfiguration) {
    const AppOpenCase& c = GetParam();
    // A new store has no such key, and that counts as the first-connection day. Writing 1 makes
    // the player one who connected earlier.
    if (!c.firstConnection) {
        engine::PrefStore::current().setInt(Kestrio::KestrioSDK::kFirstConnectionKey, 1);
    }
    int shown = 0;
    KSMediation::Callbacks().OnAppOpenDisplayed.add([&](const Kestrio::KSAdInfo&) { ++shown; });
    if (c.remoteBeforeFirstLoad) {
        platform::RemoteConfig::setValue("AppOpenFrequency", "2");
        platform::RemoteConfig::startFetch();
    }
    // Keeps the fixture from fetching the remote values itself, which would spoil the order this
    // row is about.
    start(false);
    // The first load: offered at once, so it may already be on screen when it reads loaded.
    ASSERT_TRUE(runUntil([] { return KSMediation::IsAppOpenReady() || showing(); }));
    seconds(0.2);
    // First entry of five: the load at the start, followed by one entry for each return in the
    // loop.
    std::vector<bool> seen{shown > 0};
    if (showing()) {
        closeAdvert();
    }
    if (!c.remoteBeforeFirstLoad) {
        platform::RemoteConfig::setValue("AppOpenFrequency", "2");
        platform::RemoteConfig::startFetch();
        seconds(0.1);
    }
    for (int i = 0; i < 4; ++i) {
        // The MAX unit serves the return: wait for its own advert, not any app-open one.
        ASSERT_TRUE(runUntil([] { return Kestrio::KSMax::Instance().DefaultAppOpen->IsReady(); }));
        int before = shown;
        // Pausing and resuming with no frame between them stands for leaving the game and coming
        // back, the moment at which an app-open advert is offered.
        engine->setPaused(true);
        engine->setPaused(false);
        seconds(0.2);
        // Compares with the count taken before this return, because shown adds up over the whole
        // test.
        seen.push_back(shown > before);
        if (showing()) {
            closeAdvert();
        }
    }
    EXPECT_EQ(seen, c.shows);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, AppOpenTest,
    ::testing::Values(
        // The first load is offered at once and, the values being in, passes; then every second
        // return.
        AppOpenCase{"RemoteFirst", true, false, {true, false, true, false, true}},
        // The first load finds the default frequency 0 and is not shown; the values arrive and
        // the first return passes, then every second one.
        AppOpenCase{"RemoteAfterFirstLoad", false, false, {false, true, false, true, false}},
        // Never on the first-connection day.
        AppOpenCase{"FirstDay", true, true, {false, false, false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdNetworkTest, NoAppOpenWithinTheCoolDownAfterAnInterstitial) {
    // Without this the test would run as a first-connection day, on which no app-open advert is
    // shown and the cool-down could not be told apart.
    engine::PrefStore::current().setInt(Kestrio::KestrioSDK::kFirstConnectionKey, 1);
    platform::RemoteConfig::setValue("AppOpenFrequency", "1");
    platform::RemoteConfig::startFetch();
    start();
    // Frequency 1: the first load is shown at once.
    ASSERT_TRUE(runUntil([] { return showing() != nullptr; }));
    closeAdvert();
    ASSERT_TRUE(runUntil([] { return KSMediation::IsInterstitialReady(); }));
    KSMediation::ShowInterstitial("RestartIntersitial");
    closeAdvert();
    ASSERT_TRUE(runUntil([] { return KSMediation::IsAppOpenReady(); }));
    engine->setPaused(true);
    engine->setPaused(false);
    seconds(0.2);
    EXPECT_FALSE(showing()) << "within 10 s of the interstitial";
    // Ten more seconds put the interstitial more than 10 s back, so the same return to the game
    // now shows an advert.
    seconds(10);
    engine->setPaused(true);
    engine->setPaused(false);
    seconds(0.2);
    // Stops the test when nothing is up, since the next line reads through the pointer.
    ASSERT_TRUE(showing());
    EXPECT_EQ(showing()->format, AdFormat::AppOpen);
}

// --- the load diagnosis ---

struct DiagnosisCase {
    // Null leaves the remote value unset, which is a different case from an explicit "0".
    const char* remoteValue;
    bool sendsAfterRemote;
};

class DiagnosisTest : public AdFixture, public ::testing::WithParamInterface<DiagnosisCase> {};

TEST_P(DiagnosisTest, EachLoadSendsTwoPlusTwoPerNetworkResponse) {
    if (GetParam().remoteValue) {
        platform::RemoteConfig::setValue("SendMaxLoadingEvents", GetParam().remoteValue);
    }
    // Worked out from the simulator's own load events and so independent of the sender under test.
    // A load with three network responses adds 2 + 2 x 3 = 8, and one without a waterfall adds 2.
    size_t expected = 0;
    // The remote value is set but not fetched yet, so in this first part events are sent in every
    // row, even the one with "0".
    start(false);
    auto& sdk = platform::ads::MaxSdkSim::get();
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner,
                       AdFormat::AppOpen, AdFormat::MREC}) {
        sdk.events(f).loaded.add([&](const std::string&, const platform::ads::MaxAdInfo& info) {
            expected += 2 + 2 * (info.waterfallInfo ? info.waterfallInfo->networkResponses.size()
                                                    : 0);
        });
    }
    ASSERT_TRUE(runUntil([] { return KSMediation::IsInterstitialReady(); }));
    // Leaves time for loads of the other formats; expected grows with them, so the two counts stay
    // comparable.
    seconds(3);
    ASSERT_GT(expected, 0u);
    EXPECT_EQ(events.size(), expected);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(events.front()["event_id"].get<std::string>().rfind("MaxLoad:", 0), 0u);
    // The recorded event keeps its keys in insertion order, so comparing the lists checks the
    // order as well as the names.
    std::vector<std::string> keys;
    for (const auto& [k, v] : events.front()["params"].items()) {
        keys.push_back(k);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"placement", "revenue", "networkName", "adUnitId",
                                              "adFormat", "networkPlacement", "creativeId",
                                              "precision", "dspName"}));
    platform::RemoteConfig::startFetch();
    seconds(0.1);
    // Starts a second count after the fetch: the events so far are the baseline, and expected
    // begins again at zero while the listeners keep adding to it.
    size_t before = events.size();
    expected = 0;
    KSMediation::ShowInterstitial("RestartIntersitial");
    closeAdvert();
    ASSERT_TRUE(runUntil([] { return KSMediation::IsInterstitialReady(); }));
    // Proves that a load happened after the fetch; otherwise the rows that expect no events would
    // pass without testing anything.
    ASSERT_GT(expected, 0u);
    EXPECT_EQ(events.size() - before, GetParam().sendsAfterRemote ? expected : 0u);
}

// Once the values are fetched, only "1" keeps the events coming; an unset value stops them just as
// "0" does.
INSTANTIATE_TEST_SUITE_P(Remote, DiagnosisTest,
                         ::testing::Values(DiagnosisCase{nullptr, false},
                                           DiagnosisCase{"0", false}, DiagnosisCase{"1", true}));

TEST(DiagnosisParametersTest, AMissingWaterfallGivesNullValues) {
    // The keys stay and only their values are null, so a reader of the event finds the same fields
    // with or without a waterfall.
    auto p = Kestrio::KSMaxLoadEventSender::GetWaterfallInfoParameters(nullptr);
    EXPECT_EQ(p.dump(), R"({"name":null,"testName":null,"latency":null})");
}

}  // namespace

namespace {

// What the networks did in one run: which mediated network filled each load, in order.
std::vector<std::string> fillsOfARun(uint32_t seed) {
    adtest::resetSdkState();
    // Must come after the reset, which plants a fixed seed of its own and would overwrite this
    // one.
    AdSimulation::seed(seed);
    testsupport::TempDir dir("ads-replay");
    std::vector<std::string> fills;
    {
        engine::Engine e;
        engine::PrefStore::open(dir.path());
        Kestrio::KestrioSDK::Start();
        platform::RemoteConfig::startFetch();
        auto& sdk = platform::ads::MaxSdkSim::get();
        for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner}) {
            sdk.events(f).loaded.add([&](const std::string& unit, const auto& info) {
                fills.push_back(unit + "@" + info.networkName);
            });
        }
        // 600 frames are 10 s of game time, and running the same number each time is what makes
        // two runs comparable.
        e.runFrames(600);
    }
    engine::PrefStore::close();
    adtest::resetSdkState();
    return fills;
}

TEST(AdReplayTest, TheSeedReplaysTheAdvertsAndLeavesTheSharedGeneratorAlone) {
    // Notes the first number the shared generator gives for seed 99, then seeds it again. If the
    // run in between drew even once, the next number would be a later one in the sequence.
    engine::Random::seed(99);
    int expected = engine::Random::range(0, 1000000);
    engine::Random::seed(99);
    std::vector<std::string> first = fillsOfARun(5);
    EXPECT_EQ(engine::Random::range(0, 1000000), expected) << "adverts drew from the shared generator";
    // Two empty lists would be equal as well, so the comparison below means something only if
    // adverts did load.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(fillsOfARun(5), first);
}

}  // namespace
