// The advert facade with no network behind it, and what it hands to networks that subscribe.

#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "kestrio/mediation/KSAdInfo.h"
#include "kestrio/mediation/KSMediation.h"
#include "kestrio/mediation/KSMediationManager.h"
#include "kestrio/services/KSRemoteConfig.h"
#include "platform/RemoteConfig.h"

namespace {

using Kestrio::KSMediation;

// A stand-in ad unit whose readiness the test sets.
struct FakeUnit : Kestrio::IKSMediationAd {
    Kestrio::KSAdType type;
    // Tests change these flags after registering the unit. The manager holds a pointer to it, so
    // its next query sees the new value.
    bool ready = false;
    bool showing = false;
    explicit FakeUnit(Kestrio::KSAdType t) : type(t) {}
    Kestrio::KSAdType AdType() const override { return type; }
    bool IsReady() const override { return ready; }
    bool IsShowing() const override { return showing; }
    // Does nothing, so a unit becomes ready only when a test sets the flag.
    void Load() override {}
};

class MediationTest : public ::testing::Test {
  protected:
    // Remote values and registered defaults are static and outlive a test. Without these resets,
    // the "0" that one test stores for KSMediation could switch mediation off in the next.
    void SetUp() override {
        platform::RemoteConfig::reset();
        Kestrio::KSRemoteConfig::Reset();
    }
    // GoogleTest builds a new fixture object for each test, so each one gets its own engine.
    engine::Engine engine;
};

TEST_F(MediationTest, RequestsWithoutANetworkAreDroppedAndCallNothingBack) {
    int calls = 0;
    KSMediation::ShowRewarded([&](bool) { ++calls; }, "GetHintRewardedAd");
    KSMediation::ShowInterstitial("RestartIntersitial", [&](bool) { ++calls; });
    KSMediation::ShowBanner();
    KSMediation::HideBanner();
    // Gives a deferred callback thirty frames in which to arrive before the count is checked.
    engine.runFrames(30);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(KSMediation::IsRewardedReady());
    EXPECT_FALSE(KSMediation::IsInterstitialReady());
    // Before the first display the answer is -1, not 0 or a large number. Code that compares it
    // with a minimum interval has to allow for this, as -1 is below any positive interval.
    EXPECT_FLOAT_EQ(KSMediation::TimeSinceLastInterstitial(), -1.0f);
}

TEST_F(MediationTest, SubscribedNetworkGetsTheRequestWithItsPlacement) {
    std::vector<std::string> placements;
    auto& hub = KSMediation::Callbacks();
    // Plays the part of a network: it records the placement and reports success through the
    // callback, which reaches the requester's own lambda.
    hub.ShowRewarded.add([&](auto cb, const std::string& p) {
        placements.push_back(p);
        cb(true);
    });
    // Requests that name a unit arrive through this separate event. The handler leaves the
    // callback alone, as the one request sent here passes nullptr.
    hub.ShowSpecificRewarded.add([&](auto, const std::string& p, const std::string& unit) {
        placements.push_back(p + "@" + unit);
    });
    int rewarded = 0;
    KSMediation::ShowRewarded([&](bool ok) { rewarded += ok ? 1 : 0; }, "ReviveRewardedAd");
    KSMediation::ShowRewarded([&](bool) {}, "");
    KSMediation::ShowRewardedWithId("unit-7", nullptr, "ExtraGemRewardedAd");
    // No frame is run, so the handlers were called within the requests themselves. The empty
    // placement arrives as "default", and the request for unit-7 reaches only the second handler,
    // which gives three entries rather than four.
    EXPECT_EQ(placements, (std::vector<std::string>{"ReviveRewardedAd", "default",
                                                    "ExtraGemRewardedAd@unit-7"}));
    EXPECT_EQ(rewarded, 1);
}

TEST_F(MediationTest, ReadinessFollowsTheUnitsOfEachKind) {
    auto& m = Kestrio::KSMediationManager::Instance();
    FakeUnit banner(Kestrio::KSAdType::Banner), rewarded(Kestrio::KSAdType::Rewarded),
        inter(Kestrio::KSAdType::Interstitial);
    m.AddAdUnit(&banner);
    m.AddAdUnit(&rewarded);
    m.AddAdUnit(&inter);
    ASSERT_EQ(m.AllAdUnits.size(), 3u);
    // The interstitial was added last, so insertion order alone could not put it at the front.
    EXPECT_EQ(m.AllAdUnits.front(), &inter) << "kept in kind order";
    EXPECT_FALSE(KSMediation::IsRewardedReady());
    rewarded.ready = true;
    EXPECT_TRUE(KSMediation::IsRewardedReady());
    EXPECT_FALSE(KSMediation::IsBannerReady());
    inter.showing = true;
    // Showing and ready are separate questions: this unit counts as showing although its ready
    // flag is still false.
    EXPECT_TRUE(m.IsAdShowing(Kestrio::KSAdType::Interstitial));
    // The unit's ready flag stays true, so the change to not ready can come only from its removal.
    m.RemoveAdUnit(&rewarded);
    EXPECT_FALSE(KSMediation::IsRewardedReady());
    // The fake units are locals and the manager holds plain pointers to them. Clearing the list
    // keeps those pointers from outliving the units, since the fixture's engine is destroyed
    // later.
    m.AllAdUnits.clear();
}

TEST_F(MediationTest, InterstitialClockStartsAtItsDisplay) {
    engine.runFrames(1);
    EXPECT_LT(KSMediation::TimeSinceLastInterstitial(), 0.0f);
    // Raises the event by hand, as a network would on display. The clock counts from this event,
    // not from the request to show.
    KSMediation::Callbacks().OnInterstitialAdDisplayed(Kestrio::KSAdInfo());
    EXPECT_FLOAT_EQ(KSMediation::TimeSinceLastInterstitial(), 0.0f);
    engine.runFrames(60);
    // Sixty frames come to about one second. The tolerance of 0.02 is a little more than one frame
    // of 1/60 s.
    EXPECT_NEAR(KSMediation::TimeSinceLastInterstitial(), 1.0f, 0.02f);
}

TEST_F(MediationTest, ForcedInitializationAfterADisabledStartRestartsTheInterstitialClock) {
    // Set before the manager is fetched and before the first frame, so that mediation starts
    // switched off.
    platform::RemoteConfig::setValue("KSMediation", "0");
    auto& m = Kestrio::KSMediationManager::Instance();
    engine.runFrames(1);
    KSMediation::Callbacks().OnInterstitialAdDisplayed(Kestrio::KSAdInfo());
    EXPECT_LT(KSMediation::TimeSinceLastInterstitial(), 0.0f) << "switched off, nothing listens";
    // Called twice so that the checks below also cover a repeated call.
    m.ForceInitialization();
    m.ForceInitialization();
    // The display has to be raised again, because the earlier one came while nothing was
    // listening.
    KSMediation::Callbacks().OnInterstitialAdDisplayed(Kestrio::KSAdInfo());
    EXPECT_FLOAT_EQ(KSMediation::TimeSinceLastInterstitial(), 0.0f);
    engine.runFrames(30);
    EXPECT_NEAR(KSMediation::TimeSinceLastInterstitial(), 0.5f, 0.02f);
}

TEST_F(MediationTest, AppOpenConditionsAreAllEvaluated) {
    auto& m = Kestrio::KSMediationManager::Instance();
    // With no conditions added, the match succeeds.
    EXPECT_TRUE(m.MatchAppOpenCondition());
    int evaluated = 0;
    KSMediation::AddAppOpenCondition([&] {
        ++evaluated;
        return false;
    });
    KSMediation::AddAppOpenCondition([&] {
        ++evaluated;
        return true;
    });
    // The first condition already returns false, yet the count reaches 2, so evaluation does not
    // stop at the first failure. A condition therefore cannot assume that those before it passed.
    EXPECT_FALSE(m.MatchAppOpenCondition());
    EXPECT_EQ(evaluated, 2);
}

TEST(AdInfoTest, PlacementDefaultsAndText) {
    Kestrio::KSAdInfo info("u1", "Rewarded", "Net", "np", "", "c9", 0.5, "exact");
    // The empty fifth argument is the placement, and it reads back as "default".
    EXPECT_EQ(info.Placement(), "default");
    info.SetPlacement("GetHintRewardedAd");
    Kestrio::KSAdInfo copy;
    copy.Set(info);
    EXPECT_EQ(copy.ToString(),
              "[AdInfo adUnitIdentifier: u1, adFormat: Rewarded, networkName: Net, "
              "networkPlacement: np, creativeIdentifier: c9, placement: GetHintRewardedAd, "
              "revenue: 0.5, revenuePrecision: exact]");
    copy.Reset();
    // Reset brings back the "default" placement rather than an empty text, unlike the unit
    // identifier below.
    EXPECT_EQ(copy.Placement(), "default");
    EXPECT_EQ(copy.Revenue, 0);
    EXPECT_TRUE(copy.AdUnitIdentifier.empty());
}

TEST(AdInfoTest, RevenueTextIsTheShortestThatReadsBack) {
    struct Case {
        double revenue;
        const char* text;
    };
    // The cases rule out common number formats: six fixed decimals would cut 0.000123456789 to
    // 0.000123, and an exponent form would change 250000. The sum 0.1 + 0.2 is not the double
    // nearest 0.3, so it needs all 17 digits.
    for (Case c : {Case{0.5, "0.5"}, Case{1234567.891, "1234567.891"},
                   Case{0.000123456789, "0.000123456789"}, Case{0.1 + 0.2, "0.30000000000000004"},
                   Case{250000, "250000"}, Case{0, "0"}}) {
        Kestrio::KSAdInfo info("u", "Interstitial", "Net", "np", "p", "c", c.revenue, "estimated");
        std::string text = info.ToString();
        // The colon and space keep the search from matching revenuePrecision. The number then runs
        // up to the next comma.
        std::string lead = "revenue: ";
        auto at = text.find(lead);
        ASSERT_NE(at, std::string::npos) << text;
        std::string number = text.substr(at + lead.size());
        number = number.substr(0, number.find(','));
        EXPECT_EQ(number, c.text);
        double back = 0;
        std::from_chars(number.data(), number.data() + number.size(), back);
        // Exact equality is intended: the shortest text must still give back the very same double.
        EXPECT_EQ(back, c.revenue) << number;
    }
}

TEST(RemoteConfigTest, TypedReadsFallBackToRegisteredDefaults) {
    // This test has no fixture, so it clears the static state itself, here and again at the end.
    platform::RemoteConfig::reset();
    Kestrio::KSRemoteConfig::Reset();
    Kestrio::KSRemoteConfig::AddDefaultValue("KSMax", "1");
    Kestrio::KSRemoteConfig::AddDefaultValue("Pace", "30");
    EXPECT_TRUE(Kestrio::KSRemoteConfig::GetBooleanValue("KSMax"));
    // A set value wins over the registered default. Booleans are read from digits, as with "1"
    // above, and from words.
    platform::RemoteConfig::setValue("KSMax", "false");
    EXPECT_FALSE(Kestrio::KSRemoteConfig::GetBooleanValue("KSMax"));
    platform::RemoteConfig::setValue("Pace", " 45 ");
    EXPECT_EQ(Kestrio::KSRemoteConfig::GetIntValue("Pace"), 45);
    platform::RemoteConfig::setValue("Pace", "soon");
    // Text that is not a number falls back to the registered default of 30. Only a key with
    // neither a value nor a default gives 0, as the next check shows.
    EXPECT_EQ(Kestrio::KSRemoteConfig::GetIntValue("Pace"), 30);
    EXPECT_EQ(Kestrio::KSRemoteConfig::GetIntValue("Unknown"), 0);
    platform::RemoteConfig::reset();
    Kestrio::KSRemoteConfig::Reset();
}

}  // namespace
