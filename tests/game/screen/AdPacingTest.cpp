// Restart and home share two counters that show an interstitial or a rewarded advert every few
// uses, from the fourth level on.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/prefs/PrefStore.h"
#include "game/screen/AdManager.h"
#include "kestrio/mediation/KSMediation.h"
#include "kestrio/services/KSRemoteConfig.h"
#include "platform/RemoteConfig.h"

namespace {

// Calls the shared advert manager's Pace() over and over and records which adverts it asks for.
// Handlers on the mediation callbacks stand in for the networks and add each request to a list,
// marked R: for rewarded and I: for interstitial. usesShowing() turns that list into the numbers
// of the uses at which a kind of advert came up. The stored level decides whether uses count at
// all, so each pacing test sets it first.
class AdPacingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string dir =
            (std::filesystem::temp_directory_path() / "slotsort-pacing-XXXXXX").string();
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        dir_ = dir;
        engine::PrefStore::open(dir_);
        auto& hub = Kestrio::KSMediation::Callbacks();
        hub.ShowRewarded.add([this](auto, const std::string& p) { shown.push_back("R:" + p); });
        hub.ShowInterstitial.add([this](auto, const std::string& p) { shown.push_back("I:" + p); });
    }
    void TearDown() override {
        engine::PrefStore::close();
        std::filesystem::remove_all(dir_);
    }

    // The uses (1-based) at which each kind of advert came up.
    std::vector<int> usesShowing(const std::string& prefix, int uses, int inter, int rewarded) {
        std::vector<int> at;
        game::AdManager& ads = game::AdManager::get();
        for (int use = 1; use <= uses; ++use) {
            // Cleared before each use, so whatever is in the list afterwards was asked for by this
            // one call.
            shown.clear();
            ads.Pace(inter, rewarded);
            for (const auto& s : shown) {
                // Matches only at the start of the entry; an empty prefix matches any advert.
                if (s.rfind(prefix, 0) == 0) {
                    at.push_back(use);
                }
            }
        }
        return at;
    }

    engine::Engine engine;
    std::filesystem::path dir_;
    std::vector<std::string> shown;
};

TEST_F(AdPacingTest, FromLevelFourInterstitialsAndRewardedAdvertsAlternateByTheLimits) {
    // The stored level counts from 0, so 3 is the fourth level, the first one that counts.
    engine::PrefStore::current().setInt("currentLevelText", 3);
    // A rewarded advert starts the interstitial count again: after those at uses 5 and 10 the next
    // interstitials come three later, at 8 and 13. Without that restart the second one would come
    // at use 6.
    EXPECT_EQ(usesShowing("I:RestartIntersitial", 15, 3, 5), (std::vector<int>{3, 8, 13}));
}

TEST_F(AdPacingTest, RewardedAdvertsComeEveryFifthUse) {
    engine::PrefStore::current().setInt("currentLevelText", 3);
    // The interstitials in between do not disturb this count, so it stays at multiples of 5.
    EXPECT_EQ(usesShowing("R:CounterRewarded", 15, 3, 5), (std::vector<int>{5, 10, 15}));
}

TEST_F(AdPacingTest, EqualLimitsShowOnlyTheRewardedAdvert) {
    engine::PrefStore::current().setInt("currentLevelText", 7);
    EXPECT_EQ(usesShowing("R:CounterRewarded", 9, 3, 3), (std::vector<int>{3, 6, 9}));
    // When both limits are reached on the same use, the rewarded advert takes it and the
    // interstitial is dropped, not put off to the next use.
    EXPECT_EQ(usesShowing("I:", 9, 3, 3), std::vector<int>{});
}

TEST_F(AdPacingTest, LevelsOneToThreeNeverCount) {
    for (int shownLevel : {0, 1, 2}) {
        engine::PrefStore::current().setInt("currentLevelText", shownLevel);
        // Twelve uses would pass both limits, so an empty result means the early levels are left
        // out altogether.
        EXPECT_TRUE(usesShowing("", 12, 3, 5).empty()) << "level " << shownLevel + 1;
    }
    // The counter must not have grown unseen, or the first uses on level 4 would bring an advert
    // too early.
    EXPECT_EQ(game::AdManager::get().InterCounter, 0);
}

TEST_F(AdPacingTest, OneManagerSurvivesSceneLoadsAndLaterCopiesGo) {
    // The scene builds a manager of its own, as a game scene would, and so competes with the one
    // already alive.
    engine.registerScene(2, "Level", [](engine::Scene&) {
        engine::Engine::get().createObject("AdManager")->addComponent<game::AdManager>();
    });
    // Fetched before the scene loads, so this is the older manager and the one that must stay.
    game::AdManager& first = game::AdManager::get();
    first.InterCounter = 2;
    engine.loadScene(2);
    engine.runFrames(2);
    EXPECT_EQ(&game::AdManager::get(), &first);
    EXPECT_EQ(game::AdManager::get().InterCounter, 2);
    std::vector<game::AdManager*> all;
    engine.findAll(all);
    // The two frames have given the scene's copy time to go, so one manager is left, with its
    // count of 2 intact.
    EXPECT_EQ(all.size(), 1u);
}

}  // namespace
