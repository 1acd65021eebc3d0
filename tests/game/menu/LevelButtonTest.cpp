// The level buttons of the map: purchases with diamonds or adverts, taps on the body, stars.

#include <string>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/utility/Extensions.h"
#include "game/GameFixture.h"
#include "game/menu/MenuFixture.h"
#include "kestrio/mediation/KSMediationManager.h"

namespace {

using menutest::MenuFixture;

// Taps the level buttons of the real map and checks what reaches the store, the screen and the
// loaded scene. Each test first writes the balance and lists it needs, then opens the map, because
// the buttons take their state from the store as the scene loads. Purchases end in diamonds spent,
// an advert's answer or the notice, while taps on a body either do nothing or load the challenge.
// The derived fixtures AdvertPurchase and StarsShown run the same steps over a table of cases.
class LevelButtonTest : public MenuFixture {
  protected:
    void openMap() {
        open();
        ASSERT_TRUE(script("tap ChallengeTab\n"));
    }
    // Counts each star's own flag and ignores its parents, so a star switched on under a hidden
    // parent would still count.
    int activeStars(int level) {
        int n = 0;
        engine::Transform& stars = *button(level).starsParent;
        for (int i = 0; i < stars.childCount(); ++i) {
            n += stars.child(i)->gameObject().activeSelf() ? 1 : 0;
        }
        return n;
    }
};

TEST_F(LevelButtonTest, ABalanceEqualToThePriceBuysTheLevelWithDiamonds) {
    // Level 1 costs 200 at the default price step, so this balance matches the price exactly and
    // must end at 0.
    store().setInt("totalDiamond", 200);
    openMap();
    ASSERT_TRUE(script("tap PurchaseButton1\n"));
    EXPECT_EQ(ui().totalDiamond, 0);
    EXPECT_EQ(store().getInt("totalDiamond", -1), 0);
    EXPECT_EQ(ui().GemText->text(), "0");
    EXPECT_TRUE(button(1).isActive);
    EXPECT_EQ(store().getString("activeChallengeLevels", ""), padded({1}));
    EXPECT_EQ(button(1).ButtonRenderer->material(0).color, map().activeMat.color);
    nlohmann::json c = dump()["challenges"];
    EXPECT_EQ(c[0]["unlocked"], true);
    EXPECT_TRUE(c[0]["offer"].is_null());
    // Level 2 waits for level 1 to be completed.
    EXPECT_TRUE(c[1]["offer"].is_null());
}

TEST_F(LevelButtonTest, TooFewDiamondsAndNoAdvertShowTheNoticeAndUnlockNothing) {
    // One diamond short of the price of 200, and no advert unit is registered, so neither way of
    // paying is open.
    store().setInt("totalDiamond", 199);
    openMap();
    ASSERT_TRUE(script("tap PurchaseButton1\n"));
    engine::Text& notice = *ui().adnotready;
    EXPECT_TRUE(notice.gameObject().activeInHierarchy());
    // Fading from full opacity since the release.
    EXPECT_GT(notice.color().a, 0.95f);
    EXPECT_FALSE(button(1).isActive);
    EXPECT_EQ(ui().totalDiamond, 199);
    EXPECT_EQ(store().getString("activeChallengeLevels", ""), padded({}));
}

// The label names the test instance, and earned is the answer the advert gives to the purchase.
struct AdvertCase {
    const char* label;
    bool earned;
};

class AdvertPurchase : public LevelButtonTest, public testing::WithParamInterface<AdvertCase> {};

TEST_P(AdvertPurchase, ARewardedAdvertUnlocksOnlyWhenItPays) {
    openMap();
    std::string placement;
    bool earned = GetParam().earned;
    // This handler plays the part of a network: it notes the placement and answers at once, within
    // the tap, so no frames have to pass for an advert to run.
    Kestrio::KSMediation::Callbacks().ShowRewarded.add(
        [&placement, earned](auto cb, const std::string& p) {
            placement = p;
            cb(earned);
        });
    // A ready unit makes the purchase go to the advert instead of the notice.
    gametest::ReadyRewardedAd unit;
    auto& manager = Kestrio::KSMediationManager::Instance();
    manager.AddAdUnit(&unit);
    bool ok = script("tap PurchaseButton1\n");
    // The manager is shared and was given the address of a local object, so the unit is taken out
    // before the first ASSERT that could leave the test early. That is why the script's result is
    // kept in ok and checked afterwards.
    manager.RemoveAdUnit(&unit);
    ASSERT_TRUE(ok);
    EXPECT_EQ(placement, "UnlockChallengeRewardedAd");
    EXPECT_EQ(button(1).isActive, earned);
    EXPECT_EQ(store().getString("activeChallengeLevels", ""), padded({earned ? 1 : 0}));
    // The notice is for a missing advert; one that was shown but closed early does not bring it
    // up.
    EXPECT_FALSE(ui().adnotready->gameObject().activeInHierarchy());
    EXPECT_EQ(ui().totalDiamond, 0);
}

INSTANTIATE_TEST_SUITE_P(Map, AdvertPurchase,
                         testing::Values(AdvertCase{"Paid", true},
                                         AdvertCase{"ClosedEarly", false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(LevelButtonTest, TappingALockedBodyDoesNothing) {
    openMap();
    ASSERT_TRUE(script("tap ChallengeButton1\nframes 5\n"));
    EXPECT_EQ(e->activeSceneIndex(), scenes::SceneCatalog::kMainMenu);
    EXPECT_EQ(store().getInt("ChallengeLevel", -1), -1);
}

TEST_F(LevelButtonTest, TappingAnUnlockedBodyStoresItsIndexPressesAndLoadsTheChallenge) {
    store().setString("activeChallengeLevels", padded({1, 1, 1}));
    openMap();
    // The first child is the part that sinks when pressed; its height at rest is read before the
    // tap for comparison.
    engine::Transform& cap = *button(3).transform().child(0);
    float rest = cap.localPosition().y;
    ASSERT_TRUE(script("tap ChallengeButton3\n"));
    EXPECT_EQ(store().getInt("ChallengeLevel", -1), 2);
    // Checked before more frames run, because those load the challenge scene and cap belongs to
    // the menu.
    EXPECT_LT(cap.localPosition().y, rest);
    ASSERT_TRUE(script("frames 3\n"));
    EXPECT_EQ(e->activeSceneIndex(), scenes::SceneCatalog::kChallengeLevel);
    EXPECT_EQ(game::LevelManager::Instance->currentLevel, 2);
}

TEST_F(LevelButtonTest, TheHomePageKeepsTapsOffTheMap) {
    store().setString("activeChallengeLevels", padded({1}));
    open();
    std::string why;
    // The script must fail here: the home tab is open, and the runner refuses a tap on something
    // covered.
    EXPECT_FALSE(script("tap ChallengeButton1\n", &why));
    EXPECT_NE(why.find("covered"), std::string::npos) << why;
}

TEST_F(LevelButtonTest, ALevelScrolledOutOfViewCannotBeTappedUntilTheMapIsDragged) {
    openMap();
    std::string why;
    EXPECT_FALSE(script("tap ChallengeButton14\n", &why));
    EXPECT_NE(why.find("off the screen"), std::string::npos) << why;
    std::string drags;
    // Four swipes of 1200 pixels each bring the far end of the map into view, and the 60 frames
    // let it settle before the tap.
    for (int i = 0; i < 4; ++i) {
        drags +=
            "touch began 540 1500\ntouch moved 540 900\ntouch moved 540 300\ntouch ended 540 300\n";
    }
    ASSERT_TRUE(script(drags + "frames 60\ntap ChallengeButton14\n", &why)) << why;
}

// The stored best, whether the level is unlocked, and the number of stars expected on the button.
// A locked level shows none even with 2 stored.
struct StarCase {
    int stars;
    bool unlocked;
    int shown;
};

class StarsShown : public LevelButtonTest, public testing::WithParamInterface<StarCase> {};

TEST_P(StarsShown, AnUnlockedLevelShowsOneStarPerPointOfItsBest) {
    store().setString("activeChallengeLevels", padded({GetParam().unlocked ? 1 : 0}));
    store().setString("completedLevelsJson", padded({1}));
    store().setString("starCountLevelJson", padded({GetParam().stars}));
    openMap();
    EXPECT_EQ(activeStars(1), GetParam().shown);
    engine::Transform& stars = *button(1).starsParent;
    for (int i = 0; i < GetParam().shown; ++i) {
        // Stars light up from the first child on: a best of 2 lights children 0 and 1.
        EXPECT_TRUE(stars.child(i)->gameObject().activeSelf()) << i;
    }
    // The dump gives the stored best even for a locked level, so the case with 2 stars and 0 shown
    // still reports 2.
    EXPECT_EQ(dump()["challenges"][0]["stars"], GetParam().stars);
    // Level 1 is stored as completed in each case, so the mark depends on the unlocking alone and
    // is the opposite of the lock icon.
    EXPECT_EQ(button(1).completedMark->activeSelf(), GetParam().unlocked);
    EXPECT_EQ(button(1).lockIcon->activeSelf(), !GetParam().unlocked);
}

INSTANTIATE_TEST_SUITE_P(Map, StarsShown,
                         testing::Values(StarCase{2, true, 2}, StarCase{3, true, 3},
                                         StarCase{0, true, 0}, StarCase{2, false, 0}));

TEST_F(LevelButtonTest, ThePurchaseCanvasTakesTapsThroughTheMainCamera) {
    openMap();
    engine::Canvas* canvas =
        framework::Extensions::GetCanvas(button(1).purchaseButton->transform());
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->worldSpace());
    EXPECT_EQ(canvas->eventCamera.get(), engine::Camera::main());
    // The button's body lies under no canvas, unlike its purchase button.
    EXPECT_EQ(framework::Extensions::GetCanvas(button(1).transform()), nullptr);
}

}  // namespace
