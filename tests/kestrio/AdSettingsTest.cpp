// The network modules' settings assets: which units they make, test mode, the configuration
// report, and app-open expiry.

#include <fstream>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "kestrio/AdFixture.h"
#include "kestrio/googleads/KSGoogleAds.h"
#include "kestrio/googleads/KSGoogleAdsAppOpenAd.h"
#include "kestrio/googleads/KSGoogleAdsBannerAd.h"
#include "kestrio/googleads/KSGoogleAdsInterstitialAd.h"
#include "kestrio/googleads/KSGoogleAdsMrecsAd.h"
#include "kestrio/googleads/KSGoogleAdsRewardedAd.h"
#include "kestrio/max/KSMax.h"
#include "kestrio/max/KSMediationMaxInterstitialAd.h"
#include "kestrio/max/KSMediationMaxRewardedAd.h"
#include "kestrio/mediation/KSMediationManager.h"
#include "platform/ads/GoogleAdsSdkSim.h"

namespace {

namespace fs = std::filesystem;
using Kestrio::KSAdType;

// Settings assets of the test's own in a resources folder of its own.
class AdSettingsTest : public adtest::AdFixture {
  protected:
    // Runs after the base fixture's own setup. The current root is saved before it is replaced, so
    // TearDown can put it back. The Kestrio folder has to be created here, because the output
    // stream in asset() does not create missing directories.
    void SetUp() override {
        AdFixture::SetUp();
        previousRoot = engine::Resources::root();
        root = dir.path() / "resources";
        fs::create_directories(root / "Kestrio");
        engine::Resources::setRoot(root);
    }
    // Undoes SetUp in reverse, so the static resources root no longer points into this test's
    // folder by the time the base fixture tears down.
    void TearDown() override {
        engine::Resources::setRoot(previousRoot);
        AdFixture::TearDown();
    }
    // The temporary stream closes at the end of the statement, so the asset is fully written when
    // the next line runs. Tests write their assets before they start the modules or load the
    // settings.
    void asset(const std::string& name, const std::string& json) {
        std::ofstream(root / "Kestrio" / (name + ".json")) << json;
    }
    // Counts across every unit registered with the shared manager, whichever network made it.
    static int units(KSAdType kind) {
        int n = 0;
        for (auto* u : Kestrio::KSMediationManager::Instance().AllAdUnits) {
            n += u->AdType() == kind ? 1 : 0;
        }
        return n;
    }
    fs::path previousRoot;
    fs::path root;
};

TEST_F(AdSettingsTest, OnlyAndroidIdsAndAndroidAdditionalUnitsMakeUnits) {
    // Each entry tests one rule: an iOS default, an Android default padded with spaces, and three
    // additional units of which only the first is both for Android and has an id.
    asset("KSMaxSettings", R"({"type": "KSMaxSettings",
        "iOSRewardedAdUnitId": "ios-rewarded",
        "androidInterstitialAdUnitId": "  inter-1  ",
        "AdditionalUnitIds": [
            {"unitId": " extra-inter ", "adType": "Interstitial", "platform": "Android"},
            {"unitId": "ios-extra", "adType": "Interstitial", "platform": "IOS"},
            {"unitId": "", "adType": "Rewarded", "platform": "Android"}]})");
    start();
    ASSERT_TRUE(runUntil([] { return Kestrio::KSMax::Instance().IsInitialized(); }));
    auto& max = Kestrio::KSMax::Instance();
    EXPECT_EQ(max.DefaultRewarded, nullptr) << "the iOS id is not read";
    ASSERT_NE(max.DefaultInterstitial, nullptr);
    // The spaces around the id in the asset are gone. The lookup of extra-inter below relies on
    // the same trimming.
    EXPECT_EQ(max.DefaultInterstitial->AdUnitId(), "inter-1");
    EXPECT_NE(max.FindAd("extra-inter"), nullptr);
    EXPECT_EQ(max.FindAd("ios-extra"), nullptr);
    // Two units are the default interstitial inter-1 and extra-inter. The iOS entry and the entry
    // with an empty id add nothing.
    EXPECT_EQ(max.KSMediationAds.size(), 2u);
    // The additional unit serves requests made with its id.
    ASSERT_TRUE(runUntil([&] { return max.FindAd("extra-inter")->IsReady(); }));
    Kestrio::KSMediation::ShowInterstitialWithId("extra-inter", "RestartIntersitial");
    ASSERT_TRUE(runUntil([] { return showing() != nullptr; }, 1));
    EXPECT_TRUE(log.contains("Show Ad requested : Interstitial : RestartIntersitial"));
}

TEST_F(AdSettingsTest, TestModeUsesThePublishedTestUnitsWhateverTheSettingsHold) {
    // Test mode is switched on in the UMP settings asset, yet it changes the ids that the separate
    // Google Ads settings return.
    asset("KSGoogleUMPSettings", R"({"TestMode": true, "TestDeviceID": "device-7"})");
    // Covers both cases: a configured rewarded id must be overridden, and an empty banner id or an
    // absent interstitial id must still give a test unit.
    asset("KSGoogleAdsSettings", R"({"androidRewardedAdUnitId": "real-rewarded",
                                     "androidBannerAdUnitId": ""})");
    const auto& s = Kestrio::KSGoogleAdsSettings::LoadResources();
    EXPECT_EQ(s.DefaultInterstitialId(), "ca-app-pub-3940256099942544/1033173712");
    EXPECT_EQ(s.DefaultRewardedId(), "ca-app-pub-3940256099942544/5224354917");
    EXPECT_EQ(s.DefaultBannerId(), "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(s.DefaultAppOpenId(), "ca-app-pub-3940256099942544/3419835294");
    // Same id as the banner above, so in test mode an id alone does not tell these two kinds
    // apart.
    EXPECT_EQ(s.DefaultMrecId(), "ca-app-pub-3940256099942544/6300978111");
    start(false);
    // Existing() can return null while the module has not been made, so the pointer is checked
    // before it is used.
    ASSERT_TRUE(runUntil([] {
        auto* g = Kestrio::KSGoogleAds::Existing();
        return g && g->IsInitialized();
    }));
    auto& sdk = platform::ads::GoogleAdsSdkSim::get();
    EXPECT_EQ(sdk.requestConfiguration().testDeviceIds, std::vector<std::string>{"device-7"});
    EXPECT_TRUE(sdk.raisesAdEventsOnMainThread());
}

TEST_F(AdSettingsTest, MissingSettingsMakeNoUnitsAndRequestsAreDropped) {
    start();
    // A fixed wait, since there is no event to wait for when the test expects nothing to happen.
    seconds(4);
    EXPECT_TRUE(log.contains("Settings asset Kestrio/KSMaxSettings.json is missing"));
    EXPECT_EQ(units(KSAdType::Rewarded), 0);
    int calls = 0;
    Kestrio::KSMediation::ShowRewarded([&](bool) { ++calls; }, "ReviveRewardedAd");
    seconds(1);
    // The callback is not even called with false, so a caller must not wait for an answer to a
    // request that no unit can serve.
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(showing());
}

TEST_F(AdSettingsTest, TheConfigurationReportHasTheSdkFirstThenEachMediatedNetwork) {
    platform::ads::AdProfile p = platform::ads::AdProfile::defaults();
    // Fixes the number of networks at two, so the report must hold exactly three entries: the SDK
    // and these two.
    p.max.mediated.resize(2);
    platform::ads::AdSimulation::useProfile(p);
    platform::Analytics::initialize();
    start();
    seconds(0.1);
    std::vector<std::string> ids;
    for (const auto& e : analytics->ofType("design")) {
        std::string id = e["event_id"];
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test that skips other design events. The ids keep their recorded order, which the
        // comparison below checks as well.
        if (id.rfind("MaxConfig:", 0) == 0) {
            ids.push_back(id);
        }
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"MaxConfig:MaxSdk", "MaxConfig:" + p.max.mediated[0].name,
                                             "MaxConfig:" + p.max.mediated[1].name}));
}

TEST_F(AdSettingsTest, AGoogleAppOpenAdvertLoadedOverFourHoursAgoIsNotReady) {
    asset("KSGoogleAdsSettings", R"({"androidAppOpenAdUnitId": "g-app-open"})");
    start(false);
    ASSERT_TRUE(runUntil([] {
        auto* g = Kestrio::KSGoogleAds::Existing();
        return g && g->DefaultAppOpen && g->DefaultAppOpen->IsReady();
    }));
    auto* unit = Kestrio::KSGoogleAds::Existing()->DefaultAppOpen;
    auto& sdk = platform::ads::GoogleAdsSdkSim::get();
    // The two skips land five seconds before and five seconds after the four-hour limit. The
    // margin also absorbs the short time between loading and this line. No frames are run here, so
    // readiness has to follow from the clock alone.
    sdk.SkipClock(std::chrono::hours(4) - std::chrono::seconds(5));
    EXPECT_TRUE(unit->IsReady());
    sdk.SkipClock(std::chrono::seconds(10));
    EXPECT_FALSE(unit->IsReady());
}

}  // namespace
