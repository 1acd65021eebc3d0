// The challenge bot: it buys challenge levels on the menu's map, with diamonds, an advert or
// diamonds it earns first, plays them through the screen alone and summarises the run.

#include "app/ChallengeAutoPlayer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BotFixture.h"
#include "engine/prefs/PrefStore.h"
#include "game/GameFixture.h"
#include "game/level/LevelManager.h"
#include "kestrio/mediation/KSMediation.h"
#include "kestrio/mediation/KSMediationManager.h"
#include "scenes/SceneCatalog.h"

namespace {

using apptest::TinyLevel;
using Json = nlohmann::json;

class ChallengeAutoPlayerTest : public apptest::BotFixture {
  protected:
    static constexpr int kLevels = 14;

    void TearDown() override {
        if (advert_) {
            Kestrio::KSMediationManager::Instance().RemoveAdUnit(&unit_);
            Kestrio::KSMediation::Callbacks().ShowRewarded.remove(paying_);
        }
        BotFixture::TearDown();
    }

    // A rewarded advert that is always ready and always pays; the placements it was shown for.
    void readyAdvert() {
        paying_ = Kestrio::KSMediation::Callbacks().ShowRewarded.add(
            [this](auto pay, const std::string& placement) {
                placements_.push_back(placement);
                pay(true);
            });
        Kestrio::KSMediationManager::Instance().AddAdUnit(&unit_);
        advert_ = true;
    }
    static std::string list(std::vector<int32_t> v) {
        v.resize(kLevels, 0);
        return game::LevelManager::toJson(v);
    }
    static std::vector<int> field(const Json& levels, const char* name) {
        std::vector<int> out;
        for (const Json& l : levels) {
            out.push_back(l[name].get<int>());
        }
        return out;
    }

    gametest::ReadyRewardedAd unit_;
    bool advert_ = false;
    uint32_t paying_ = 0;
    std::vector<std::string> placements_;
};

struct PurchaseCase {
    const char* label;
    int diamonds;  // stored before the run
    bool advert;   // whether a rewarded advert is ready
    const char* paid;
    bool earns;  // whether it plays normal levels first
};

class ChallengePurchase : public ChallengeAutoPlayerTest,
                          public testing::WithParamInterface<PurchaseCase> {};

// Two fresh challenges in map order, each bought the way the balance and the advert allow.
TEST_P(ChallengePurchase, BuysTheOfferedLevelsInMapOrderAndPlaysThem) {
    const PurchaseCase& c = GetParam();
    scenes::SceneCatalog::registerAll(e);
    if (c.advert) {
        readyAdvert();
    }
    engine::PrefStore::current().setInt("totalDiamond", c.diamonds);
    ASSERT_EQ(run("autoplay-challenges 2\nprefs\n"), 0) << err_.str();
    Json summary = lines().at(0), prefs = lines().at(1);
    SCOPED_TRACE(summary.dump());
    EXPECT_EQ(summary["played"], 2);
    EXPECT_EQ(summary["won"], 2);
    EXPECT_EQ(summary["lost"], 0);
    const Json& levels = summary["levels"];
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(field(levels, "challenge"), (std::vector<int>{1, 2}));
    for (const Json& l : levels) {
        EXPECT_EQ(l["paid"], c.paid);
        EXPECT_EQ(l["won"], true);
        EXPECT_GE(l["stars"].get<int>(), 1);
        EXPECT_LE(l["stars"].get<int>(), 3);
        // The first two challenges have a minute on the clock.
        EXPECT_GT(l["secondsLeft"].get<int>(), 0);
        EXPECT_LE(l["secondsLeft"].get<int>(), 60);
    }
    EXPECT_EQ(summary["unlocked"], (std::vector<int>{1, 2}));
    EXPECT_EQ(prefs["activeChallengeLevels"], list({1, 1}));
    EXPECT_EQ(prefs["completedLevelsJson"], list({1, 1}));
    EXPECT_EQ(summary["totalDiamond"], prefs["totalDiamond"]);
    int normal = summary["normalLevels"];
    EXPECT_EQ(prefs.value("currentLevelText", 0), normal);
    if (c.earns) {
        EXPECT_GT(normal, 0);
    } else {
        EXPECT_EQ(normal, 0);
    }
    bool advert = std::string(c.paid) == "advert";
    if (!advert && !c.earns) {
        // Level 1 costs 200 and level 2 400; the challenges' combos pay some back.
        EXPECT_GE(summary["totalDiamond"].get<int>(), c.diamonds - 600);
        EXPECT_LT(summary["totalDiamond"].get<int>(), c.diamonds);
    }
    // With an advert ready each win also claims the multiplier with one.
    std::vector<std::string> shown;
    for (int i = 0; c.advert && i < 2; ++i) {
        if (advert) {
            shown.push_back("UnlockChallengeRewardedAd");
        }
        shown.push_back("ExtraGemRewardedAd");
    }
    EXPECT_EQ(placements_, shown);
}

INSTANTIATE_TEST_SUITE_P(
    Map, ChallengePurchase,
    testing::Values(PurchaseCase{"WithStoredDiamonds", 650, false, "diamonds", false},
                    PurchaseCase{"DiamondsBeforeTheAdvert", 600, true, "diamonds", false},
                    PurchaseCase{"WithAReadyAdvert", 0, true, "advert", false},
                    PurchaseCase{"EarnsOnNormalLevelsFirst", 0, false, "diamonds", true}),
    [](const auto& info) { return std::string(info.param.label); });

// With nothing on offer the bot replays: the first unlocked level not completed, else the first
// completed one (scrolled into view from the end of the map, where the map opens).
TEST_F(ChallengeAutoPlayerTest, WithNothingOnOfferReplaysAnUnlockedLevel) {
    struct Case {
        const char* label;
        std::vector<int32_t> active, completed;
        int played;
    } cases[] = {
        {"FirstNotCompleted", {1, 1, 1}, {1, 0, 0}, 2},
        {"FirstCompleted", std::vector<int32_t>(kLevels, 1), std::vector<int32_t>(kLevels, 1), 1},
    };
    scenes::SceneCatalog::registerAll(e);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::PrefStore::current().clear();
        out_.str("");
        // The map reads the store when it loads.
        ASSERT_EQ(
            run("setstr activeChallengeLevels " + list(c.active) + "\nsetstr completedLevelsJson " +
                list(c.completed) + "\nload 1\nautoplay-challenges 1\n"),
            0)
            << err_.str();
        Json summary = lines().at(0);
        ASSERT_EQ(summary["levels"].size(), 1u) << summary.dump();
        EXPECT_EQ(summary["levels"][0]["challenge"], c.played);
        EXPECT_TRUE(summary["levels"][0]["paid"].is_null());
        EXPECT_EQ(summary["normalLevels"], 0);
        EXPECT_EQ(summary["unlocked"].size(), static_cast<size_t>(c.played == 1 ? kLevels : 3));
    }
}

// A level whose clock runs out is lost, counts toward the run and is played again.
TEST_F(ChallengeAutoPlayerTest, ALostPlayCountsAndIsPlayedAgain) {
    TinyLevel::seconds = 1;
    useTinyLevel(true);
    engine::PrefStore::current().setInt("totalDiamond", 200);
    ASSERT_EQ(run("autoplay-challenges 2\n"), 0) << err_.str();
    Json summary = lines().at(0);
    SCOPED_TRACE(summary.dump());
    EXPECT_EQ(summary["played"], 2);
    EXPECT_EQ(summary["lost"], 2);
    const Json& levels = summary["levels"];
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(field(levels, "challenge"), (std::vector<int>{1, 1}));
    EXPECT_EQ(levels[0]["paid"], "diamonds");
    EXPECT_TRUE(levels[1]["paid"].is_null());
    EXPECT_EQ(levels[0]["won"], false);
    EXPECT_EQ(levels[0]["secondsLeft"], 0);
    EXPECT_EQ(summary["unlocked"], (std::vector<int>{1}));
}

TEST_F(ChallengeAutoPlayerTest, TheSummaryListsEveryPlayAndTheUnlockedLevels) {
    app::ChallengeAutoPlayer::Result r;
    r.played = 2;
    r.won = 1;
    r.lost = 1;
    r.plays = {{3, "Level 3", "advert", 0, 0, false}, {3, "Level 3", "", 2, 12, true}};
    r.normalLevels = 5;
    r.totalDiamond = 40;
    r.unlocked = {1, 2, 3};
    r.ads = {1, 3, 2, 1, 0};
    EXPECT_EQ(app::ChallengeAutoPlayer::summary(r),
              R"({"played":2,"won":1,"lost":1,"levels":[)"
              R"({"challenge":3,"level":"Level 3","won":false,"paid":"advert","stars":0,)"
              R"("secondsLeft":0},{"challenge":3,"level":"Level 3","won":true,"paid":null,)"
              R"("stars":2,"secondsLeft":12}],"normalLevels":5,"totalDiamond":40,)"
              R"("unlocked":[1,2,3],"ads":{"interstitial":1,"rewarded":3,"rewards":2,)"
              R"("revives":1,"appOpen":0}})");
}

// No menu, no map to buy from: the run stops with one line after an empty summary.
TEST_F(ChallengeAutoPlayerTest, ABuildWithoutAMenuStopsTheRunSayingSo) {
    e.registerScene(scenes::SceneCatalog::kChallengeLevel, "TinyChallenge",
                    &TinyLevel::buildChallenge);
    EXPECT_EQ(run("autoplay-challenges 1\n"), app::ScenarioRunner::kFailed);
    EXPECT_EQ(lines().at(0)["played"], 0);
    EXPECT_NE(err_.str().find("no main menu"), std::string::npos) << err_.str();
}

}  // namespace
