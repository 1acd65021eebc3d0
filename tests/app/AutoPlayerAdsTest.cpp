// The autoplay bot meets adverts as a player does: it closes each full-screen advert once its
// close control shows (a rewarded one only after it paid), claims the win's multiplier and
// revives a lost level with rewarded adverts when one is ready, and counts what it watched.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BotFixture.h"
#include "FakeAdNetwork.h"
#include "game/screen/AdManager.h"
#include "kestrio/services/KestrioSDK.h"
#include "platform/RemoteConfig.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/AdProfile.h"
#include "platform/ads/AdStage.h"

namespace {

using apptest::FakeAdNetwork;
using apptest::TinyLevel;
using Json = nlohmann::json;

class AutoPlayerAdsTest : public apptest::BotFixture {
  protected:
    void SetUp() override {
        BotFixture::SetUp();
        platform::ads::AdStage::instance().reset();
        TinyLevel::adverts = true;
        useTinyLevel();
        platform::ads::AdOverlay::install();
        network = &FakeAdNetwork::install();
    }
    void TearDown() override {
        platform::ads::AdStage::instance().reset();
        BotFixture::TearDown();
    }
    Json summary() const { return lines().back(); }

    FakeAdNetwork* network = nullptr;
};

TEST_F(AutoPlayerAdsTest, EachWinClaimsTheMultiplierWithARewardedAdvertWatchedToItsReward) {
    ASSERT_EQ(run("autoplay 2\n"), 0) << err_.str();
    Json s = summary();
    EXPECT_EQ(s["won"], 2);
    EXPECT_EQ(s["ads"], Json::parse(R"({"interstitial":0,"rewarded":2,"rewards":2,"revives":0,)"
                                    R"("appOpen":0})"));
    EXPECT_EQ(network->shows, 2);
    EXPECT_EQ(platform::ads::AdStage::instance().showing(), nullptr);
}

// A budget of one move cannot sort the board; ten more can.
TEST_F(AutoPlayerAdsTest, ALostLevelIsRevivedWithARewardedAdvertAndPlayedOn) {
    TinyLevel::depth = 1;
    ASSERT_EQ(run("autoplay 1\n"), 0) << err_.str();
    Json s = summary();
    EXPECT_EQ(s["played"], 1);
    EXPECT_EQ(s["won"], 1) << "revived, then sorted with the extra moves";
    EXPECT_EQ(s["ads"]["revives"], 1);
    EXPECT_EQ(s["ads"]["rewarded"], 2) << "the revive and the win's multiplier";
    EXPECT_EQ(s["ads"]["rewards"], 2);
}

TEST_F(AutoPlayerAdsTest, WithoutAReadyRewardedAdvertTheBotRestartsAndClaimsNothing) {
    network->rewarded.ready = false;
    TinyLevel::depth = 1;
    ASSERT_EQ(run("autoplay 2\n"), 0) << err_.str();
    Json s = summary();
    EXPECT_EQ(s["lost"], 2);
    EXPECT_EQ(s["ads"], Json::parse(R"({"interstitial":0,"rewarded":0,"rewards":0,"revives":0,)"
                                    R"("appOpen":0})"));
    EXPECT_EQ(network->shows, 0);
}

// From level 4 on with an interstitial limit of one (and a far rewarded one) the first tap on
// from a win panel shows an interstitial, and the counter then runs past the limit. It stays up
// over the next level's start overlay, or over the end of the run, until the bot closes it.
TEST_F(AutoPlayerAdsTest, PacedInterstitialsAreClosedOnceTheirCloseControlShows) {
    network->rewarded.ready = false;
    platform::RemoteConfig::setValue("InterCounter", "1");
    platform::RemoteConfig::setValue("RewardedCounter", "100");
    for (int levels : {1, 2}) {
        SCOPED_TRACE(levels);
        engine::PrefStore::current().setInt("currentLevelText", 5);
        game::AdManager::get().InterCounter = 0;
        game::AdManager::get().RewardedCounter = 0;
        ASSERT_EQ(run("autoplay " + std::to_string(levels) + "\n"), 0) << err_.str();
        Json s = summary();
        EXPECT_EQ(s["won"], levels);
        EXPECT_EQ(s["ads"]["interstitial"], 1);
        EXPECT_EQ(s["ads"]["rewarded"], 0);
        EXPECT_EQ(platform::ads::AdStage::instance().showing(), nullptr);
    }
}

// A rewarded advert that can be closed long before it pays: the bot still waits for the reward.
TEST_F(AutoPlayerAdsTest, ARewardedAdvertIsNotClosedBeforeItsReward) {
    network->closeAfter = 1;
    network->watchTime = 12;
    ASSERT_EQ(run("autoplay 1\n"), 0) << err_.str();
    EXPECT_EQ(summary()["ads"]["rewards"], 1);
    EXPECT_EQ(summary()["ads"]["rewarded"], 1);
}

}  // namespace

// The same bot against the simulated networks the game starts at boot (their default profile,
// a fixed seed): the lost level is revived and the win's multiplier claimed with their adverts.
class AutoPlayerNetworkTest : public apptest::BotFixture {
  protected:
    void SetUp() override {
        BotFixture::SetUp();
        platform::ads::AdStage::instance().reset();
        platform::ads::AdSimulation::reset();
        platform::ads::AdSimulation::seed(7);
        Kestrio::KestrioSDK::Reset();
        TinyLevel::adverts = true;
        useTinyLevel();
        platform::ads::AdOverlay::install();
        Kestrio::KestrioSDK::Start();
    }
    void TearDown() override {
        Kestrio::KestrioSDK::Reset();
        platform::ads::AdSimulation::reset();
        platform::ads::AdStage::instance().reset();
        BotFixture::TearDown();
    }
};

TEST_F(AutoPlayerNetworkTest, RevivesAndClaimsWithTheNetworksAdverts) {
    TinyLevel::depth = 1;
    // Time for the networks to start and fill their first adverts.
    ASSERT_EQ(run("seconds 5\nautoplay 1\ndump\n"), 0) << err_.str();
    Json s = lines().at(0);
    EXPECT_EQ(s["won"], 1);
    EXPECT_EQ(s["ads"]["revives"], 1);
    EXPECT_EQ(s["ads"]["rewarded"], 2) << "the revive and the multiplier";
    EXPECT_EQ(s["ads"]["rewards"], 2);
    EXPECT_TRUE(lines().at(1)["ads"]["showing"].is_null());
}
