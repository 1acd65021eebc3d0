// The win panel's reward multiplier: the offer follows the swinging needle, and a watched
// advert pays it out once.

#include <limits>
#include <memory>
#include <string>

#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/GameFixture.h"
#include "game/screen/MultiplierCursor.h"
#include "kestrio/mediation/KSMediation.h"
#include "kestrio/mediation/KSMediationManager.h"

namespace {

using game::MultiplierCursor;

// Tests the needle that sweeps over five marks and sets the reward on offer. SetUp() builds the
// bar, marks, button and needle by hand and wires them to the cursor. offerAt() pins the needle to
// one angle and returns the resulting offer, while network() installs an advert that pays or
// refuses, so GetButton() can be tried with either answer. Payments are read from the store and
// from gm.
class MultiplierTest : public gametest::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        start();
        engine::GameObject* bar = engine::GameObject::create("Bar");
        engine::GameObject* button = engine::GameObject::create("Claim");
        engine::GameObject* needle = engine::GameObject::create("Needle", &bar->transform());
        cursor = needle->addComponent<MultiplierCursor>();
        for (int i = 0; i < 5; ++i) {
            auto* t =
                engine::GameObject::create("Mark", &bar->transform())->addComponent<engine::Text>();
            t->fontSize = MultiplierCursor::kPlainSize;
            cursor->texts.emplace_back(t);
        }
        cursor->gemText = engine::GameObject::create("Offer")->addComponent<engine::Text>();
        cursor->bar = bar;
        cursor->button = button;
        e->runFrames(1);  // its first frame starts the swing
    }
    // The manager is given a pointer to the member ready, so the unit is removed before the
    // fixture goes. This also runs after tests that never called network().
    void TearDown() override {
        Kestrio::KSMediationManager::Instance().RemoveAdUnit(&ready);
        GameFixture::TearDown();
    }
    // Holds the needle at an angle for a frame.
    int offerAt(float z, bool clockwise) {
        // Stops the swing first; a running tween would turn the needle away from the angle set
        // here.
        engine::Tweens::system().killTarget(&cursor->transform());
        cursor->isClockWise = clockwise;
        cursor->transform().setEulerAngles(engine::Vec3(0, 0, z));
        e->frame();
        return cursor->rewardedGemAmount;
    }
    // Gives -1 when no text has the marked size, and keeps looking after a hit so that a second
    // mark fails the test.
    int markedIndex() {
        int found = -1;
        for (size_t i = 0; i < cursor->texts.size(); ++i) {
            if (cursor->texts[i]->fontSize == MultiplierCursor::kMarkedSize) {
                EXPECT_EQ(found, -1) << "one mark at a time";
                found = static_cast<int>(i);
            }
        }
        return found;
    }
    void network(bool pays) {
        Kestrio::KSMediationManager::Instance().AddAdUnit(&ready);
        Kestrio::KSMediation::Callbacks().ShowRewarded.add(
            [this, pays](auto cb, const std::string& placement) {
                EXPECT_EQ(placement, "ExtraGemRewardedAd");
                ++shown;
                cb(pays);
            });
    }

    engine::Ref<MultiplierCursor> cursor;
    gametest::ReadyRewardedAd ready;
    int shown = 0;
};

TEST_F(MultiplierTest, TheOfferFollowsTheMarkUnderTheNeedle) {
    EXPECT_EQ(cursor->rewardedGemAmount, 0) << "nothing on offer before the first mark";
    gm->collectedDiamond = 3;
    struct Case {
        float z;
        bool clockwise;
        int offer;
        int mark;
    };
    // With 3 collected, marks 0 to 4 multiply by 1, 2, 5, 2 and 1. Angles run from 0 to 360, so
    // 345 means 15 degrees past the middle on the negative side.
    const Case cases[] = {{26, true, 3, 0},   {15, true, 6, 1},   {3, false, 15, 2},
                          {345, false, 6, 3}, {333, false, 3, 4}, {355, true, 15, 2},
                          {338, true, 6, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(offerAt(c.z, c.clockwise), c.offer) << "at " << c.z;
        EXPECT_EQ(markedIndex(), c.mark) << "at " << c.z;
        EXPECT_EQ(cursor->gemText->text(), std::to_string(c.offer));
    }
    // Swinging clockwise from the middle, the first degrees keep the last mark.
    offerAt(26, true);
    // The needle came from mark 0, so the offer stays at 3 x 1 = 3; swinging the other way, 3
    // degrees already gave the middle mark and 15.
    EXPECT_EQ(offerAt(4, true), 3);
}

TEST_F(MultiplierTest, TheNeedleSwingsBetweenItsEnds) {
    float lowest = 360, highest = -360;
    for (int i = 0; i < 150; ++i) {
        e->frame();
        float z = cursor->transform().eulerAngles().z;
        // Folds the upper half of the circle below zero, so 330 becomes -30 and the two ends can
        // be compared.
        float signedZ = z > 180 ? z - 360 : z;
        lowest = std::min(lowest, signedZ);
        highest = std::max(highest, signedZ);
    }
    EXPECT_NEAR(highest, 30.0f, 1.0f);
    EXPECT_NEAR(lowest, -30.0f, 1.0f);
}

TEST_F(MultiplierTest, AWatchedAdvertPaysTheOfferOnceAndTheBarGoes) {
    gm->collectedDiamond = 4;
    offerAt(2, false);
    network(true);
    cursor->GetButton();
    EXPECT_EQ(shown, 1);
    // 4 collected at x5 is 20. Setting collectedDiamond directly credited nothing, so the payout
    // is the whole stored balance.
    EXPECT_EQ(store().getInt("totalDiamond"), 20) << "the x5 offer on top of what was collected";
    EXPECT_FALSE(cursor->bar->activeSelf());
    EXPECT_FALSE(cursor->button->activeSelf());
    EXPECT_FALSE(cursor->gameObject().activeSelf());
}

TEST_F(MultiplierTest, AHugeCollectionOffersAndPaysNoMoreThanTheLargestBalance) {
    const int32_t top = std::numeric_limits<int32_t>::max();
    // Half of the largest value plus one, doubled, is 2147483648, one more than int32_t holds. The
    // balance starts only 5 below the limit, so the multiplication and the addition both have to
    // stop at the top.
    gm->collectedDiamond = top / 2 + 1;
    gm->totalDiamond = top - 5;
    EXPECT_EQ(offerAt(15, true), top) << "twice the collection";
    EXPECT_EQ(offerAt(2, false), top) << "five times the collection";
    network(true);
    cursor->GetButton();
    EXPECT_EQ(store().getInt("totalDiamond"), top);
    EXPECT_EQ(gm->totalDiamond, top);
    EXPECT_EQ(gm->collectedDiamond, top);
}

TEST_F(MultiplierTest, ARefusedAdvertOrNoneLeavesTheMultiplierUsable) {
    cursor->GetButton();
    EXPECT_EQ(shown, 0) << "no advert ready: only the notice";
    network(false);
    cursor->GetButton();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(cursor->bar->activeSelf());
    EXPECT_TRUE(cursor->gameObject().activeSelf());
    EXPECT_FALSE(store().has("totalDiamond"));
}

}  // namespace
