// The advert-paid flows of the game screen over the simulated networks with the shipped profile:
// the revive pays at the network's reward report, a closed-early advert pays nothing, and the
// restart adverts keep their pace.

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "game/GameFixture.h"
#include "game/screen/AdManager.h"
#include "kestrio/AdFixture.h"
#include "kestrio/googleads/KSGoogleAds.h"
#include "kestrio/max/KSMax.h"
#include "kestrio/max/KSMediationMaxRewardedAd.h"
#include "kestrio/mediation/KSMediation.h"
#include "kestrio/mediation/KSMediationManager.h"

namespace {

using game::GameState;
using Kestrio::KSMediation;
using platform::ads::AdFormat;
using platform::ads::AdProfile;
using platform::ads::AdSimulation;
using platform::ads::AdStage;

class AdvertFlowTest : public gametest::GameFixture {
  protected:
    void SetUp() override {
        adtest::resetSdkState();
        GameFixture::SetUp();
    }
    void TearDown() override {
        GameFixture::TearDown();
        adtest::resetSdkState();
    }
    // The SDK as the game starts it, with remote configuration in.
    void startSdk() {
        Kestrio::KestrioSDK::Start();
        platform::RemoteConfig::startFetch();
        ASSERT_TRUE(runUntil([] {
            return Kestrio::KSMediationManager::Instance().IsInitialized();
        }));
    }
    bool runUntil(const std::function<bool()>& pred, double maxSeconds = 30) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60) && !pred(); ++i) {
            e->frame();
        }
        return pred();
    }
    static const platform::ads::FullscreenAd* showing() { return AdStage::instance().showing(); }
    void close() {
        ASSERT_TRUE(runUntil([] { return showing() && showing()->closeable(); }));
        AdStage::instance().requestClose();
        ASSERT_TRUE(runUntil([] { return !showing(); }, 1));
    }
    // A level of 16 moves lost with every move used, and the player taps revive once a rewarded
    // advert is ready; lose is the lose panel on show.
    void loseAndRevive(engine::GameObject*& lose) {
        showLevel(gametest::LevelDef().rows(4));
        start();
        startSdk();
        ASSERT_TRUE(runUntil([] { return KSMediation::IsRewardedReady(); }));
        lose = engine::GameObject::create("Lose");
        lose->addComponent<engine::CanvasGroup>();
        lose->setActive(true);
        ui->losePanel = lose;
        gm->_gameState = GameState::GameOver;
        gm->MoveCounter = 16;
        ui->ReviveGame();
    }
};

TEST_F(AdvertFlowTest, ReviveAddsTenMovesWhenTheNetworkReportsTheRewardNotBefore) {
    engine::GameObject* lose = nullptr;
    ASSERT_NO_FATAL_FAILURE(loseAndRevive(lose));
    ASSERT_TRUE(runUntil([] { return showing() != nullptr; }, 1));
    EXPECT_EQ(showing()->format, AdFormat::Rewarded);
    EXPECT_EQ(showing()->placement, "ReviveRewardedAd");
    // Through the watch time the level stays lost.
    ASSERT_TRUE(runUntil([] { return showing()->elapsed >= showing()->watchTime - 0.5; }));
    EXPECT_EQ(gm->MoveCounter, 16);
    EXPECT_EQ(gm->_gameState, GameState::GameOver);
    ASSERT_TRUE(runUntil([] { return showing()->rewardReported; }, 1));
    // Paid at the report, with the advert still up.
    EXPECT_TRUE(showing());
    EXPECT_EQ(gm->MoveCounter, 6);
    EXPECT_EQ(gm->_gameState, GameState::Started);
    EXPECT_FALSE(lose->activeSelf());
    close();
    EXPECT_EQ(gm->MoveCounter, 6) << "paid once";
}

TEST_F(AdvertFlowTest, ClosingBeforeTheWatchTimePaysNothingAndTheNextAdvertLoadsAtOnce) {
    engine::GameObject* lose = nullptr;
    ASSERT_NO_FATAL_FAILURE(loseAndRevive(lose));
    close();
    EXPECT_EQ(gm->MoveCounter, 16);
    EXPECT_EQ(gm->_gameState, GameState::GameOver);
    EXPECT_TRUE(lose->activeSelf());
    auto* unit = Kestrio::KSMax::Instance().DefaultRewarded;
    EXPECT_TRUE(unit->IsLoading()) << "the successor loads as the advert closes";
    e->runFrames(200);
    EXPECT_EQ(gm->MoveCounter, 16) << "no late payment";
}

TEST_F(AdvertFlowTest, RestartAdvertsWithLimitsThreeAndFive) {
    start();
    startSdk();
    store().setInt("currentLevelText", 5);
    std::vector<std::string> seen;
    for (int use = 1; use <= 10; ++use) {
        ASSERT_TRUE(runUntil([] {
            return KSMediation::IsRewardedReady() && KSMediation::IsInterstitialReady();
        }));
        game::AdManager::get().Pace(3, 5);
        e->runFrames(2);
        seen.push_back(showing() ? platform::ads::ToString(showing()->format) : "-");
        if (showing()) {
            close();
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"-", "-", "Interstitial", "-", "Rewarded", "-", "-",
                                              "Interstitial", "-", "Rewarded"}));
}

// The Google backfill switched on: whichever network serves, a revive watched to its reward and
// closed leaves nothing "showing", so the next lost level is revived by the next advert.
struct BackfillCase {
    const char* name;
    double primaryRewardedFill;  // below 0: the shipped profile's rate
};

class BackfillReviveTest : public AdvertFlowTest,
                           public ::testing::WithParamInterface<BackfillCase> {};

TEST_P(BackfillReviveTest, EachReviveAfterAClosedAdvertIsServedAndPaid) {
    AdProfile p = AdProfile::defaults();
    if (GetParam().primaryRewardedFill >= 0) {
        p.max.format(AdFormat::Rewarded).fillRate = GetParam().primaryRewardedFill;
    }
    AdSimulation::useProfile(p);
    platform::RemoteConfig::setValue("GoogleBackfill", "1");
    engine::GameObject* lose = nullptr;
    ASSERT_NO_FATAL_FAILURE(loseAndRevive(lose));
    for (int revive = 1; revive <= 3; ++revive) {
        SCOPED_TRACE(revive);
        ASSERT_TRUE(runUntil([] { return showing() != nullptr; }, 1)) << "the request is served";
        EXPECT_EQ(showing()->format, AdFormat::Rewarded);
        if (GetParam().primaryRewardedFill == 0) {
            EXPECT_EQ(showing()->network, p.google.displayName);
        }
        ASSERT_TRUE(runUntil([] { return showing()->rewardReported; }, 16));
        EXPECT_EQ(gm->MoveCounter, 6);
        EXPECT_EQ(gm->_gameState, GameState::Started);
        close();
        EXPECT_FALSE(Kestrio::KSMediationManager::Instance().IsAdShowing(
            Kestrio::KSAdType::Rewarded));
        // Lost again: every move used.
        gm->_gameState = GameState::GameOver;
        gm->MoveCounter = 16;
        lose->setActive(true);
        ASSERT_TRUE(runUntil([] { return KSMediation::IsRewardedReady(); }));
        ui->ReviveGame();
    }
    ASSERT_TRUE(runUntil([] { return showing() != nullptr; }, 1));
}

INSTANTIATE_TEST_SUITE_P(, BackfillReviveTest,
                         ::testing::Values(BackfillCase{"PrimaryNeverFillsRewarded", 0},
                                           BackfillCase{"PrimaryFillsHalf", 0.5},
                                           BackfillCase{"PrimaryFillsAsUsual", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
