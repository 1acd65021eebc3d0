// The hint button: one useful move shown by the hand, free while hints are left, then paid for
// with a rewarded advert.

#include <string>

#include "game/GameFixture.h"
#include "kestrio/mediation/KSMediation.h"
#include "kestrio/mediation/KSMediationManager.h"
#include "platform/RemoteConfig.h"

namespace {

using engine::Color;

// A network with one rewarded advert always ready, paying or not as the test says.
struct Network : gametest::ReadyRewardedAd {
    // Read when the advert is shown, not when the network is installed, so a test can flip it
    // between two hints.
    bool pays = true;
    int shown = 0;
};

class HintTest : public gametest::GameFixture {
  protected:
    // isTutorial is stored before start() so the level comes up with it. The widgets are attached
    // after start(), since gm belongs to the scene it loads. The hand begins hidden, so finding it
    // active later proves that GetHint showed it.
    void SetUp() override {
        GameFixture::SetUp();
        platform::RemoteConfig::reset();
        store().setInt("isTutorial", 0);
        start();
        gm->hintLeftText = engine::GameObject::create("Count")->addComponent<engine::Text>();
        gm->hintAdIcon = engine::GameObject::create("AdIcon");
        gm->adnotready = engine::GameObject::create("NotReady");
        // Invisible at first, so an alpha of 1 later can only come from the hint button.
        gm->adnotready->addComponent<engine::Text>()->setAlpha(0);
        hand->setActive(false);
    }
    // The manager was handed a raw pointer, so the unit is taken out before the fixture frees the
    // network. Tests without installNetwork have nothing to remove.
    void TearDown() override {
        if (network) {
            Kestrio::KSMediationManager::Instance().RemoveAdUnit(network.get());
        }
        platform::RemoteConfig::reset();
        GameFixture::TearDown();
    }
    void installNetwork(bool pays) {
        network = std::make_unique<Network>();
        network->pays = pays;
        Kestrio::KSMediationManager::Instance().AddAdUnit(network.get());
        Kestrio::KSMediation::Callbacks().ShowRewarded.add(
            [n = network.get()](auto cb, const std::string& placement) {
                EXPECT_EQ(placement, "GetHintRewardedAd");
                ++n->shown;
                cb(n->pays);
            });
    }
    // Ends a running hint the way a drop does.
    void dropSomething() {
        drag(pieceIn(slot(0)), slot(0).transform().position());
        settle();
    }
    float noticeAlpha() { return gm->adnotready->getComponent<engine::Text>()->color().a; }

    std::unique_ptr<Network> network;
};

TEST_F(HintTest, TheFreeHintComesFirstThenTheAdvert) {
    ASSERT_EQ(gm->hintRight, 1);
    gm->GetHint();
    EXPECT_TRUE(gm->isHintActive);
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_EQ(gm->hintRight, 0);
    EXPECT_FALSE(gm->hintLeftText->gameObject().activeSelf());
    EXPECT_TRUE(gm->hintAdIcon->activeSelf());
    EXPECT_TRUE(gm->emptySlot->isEmpty);
    EXPECT_TRUE(game::PenSlot::sameColor(gm->randomPen->penColor, gm->emptySlot->color));

    // Kept because the second press clears randomPen, which the first press had set.
    game::Draggable* first = gm->randomPen.get();
    gm->GetHint();
    EXPECT_EQ(gm->randomPen.get(), nullptr) << "pressing again while the hand moves does nothing";
    EXPECT_NE(first, nullptr);

    dropSomething();
    EXPECT_FALSE(gm->isHintActive);
    EXPECT_FALSE(hand->activeSelf());
    // The free hint is spent and this test installs no network, so the advert path has nothing to
    // show.
    gm->GetHint();
    EXPECT_FALSE(gm->isHintActive) << "no advert network: no hand";
    EXPECT_FLOAT_EQ(noticeAlpha(), 1.0f) << "the not-ready notice shows instead";
}

TEST_F(HintTest, AdvertHintsComeOnlyWhenTheRewardIsEarned) {
    gm->hintRight = 0;
    installNetwork(false);
    gm->GetHint();
    EXPECT_EQ(network->shown, 1);
    EXPECT_FALSE(gm->isHintActive);
    network->pays = true;
    gm->GetHint();
    EXPECT_EQ(network->shown, 2);
    EXPECT_TRUE(gm->isHintActive);
    EXPECT_EQ(gm->hintRight, 0) << "a paid hint leaves the free count at 0";
}

TEST_F(HintTest, TheFirstFittingPieceInSlotOrderIsShownTheHoldingSlotLast) {
    const Color want = lastSlot().color;
    const Color other(0.1f, 0.2f, 0.3f);
    // Stops before the last slot, whose colour is the wanted one, and gives these pieces a colour
    // that does not fit.
    for (size_t k = 0; k + 1 < slotCount(); ++k) {
        pieceIn(slot(k)).penColor = other;
    }
    pieceIn(*hold).penColor = want;
    gm->GetHint();
    EXPECT_EQ(gm->randomPen.get(), hold->innerDraggable.get()) << "only the holding slot's fits";

    dropSomething();
    // The first hint used up the free count; without a refill this press would turn to the advert.
    gm->hintRight = 1;
    // Slot 3 is coloured before slot 1, so picking slot 1 shows that position decides and not the
    // order of the changes.
    pieceIn(slot(3)).penColor = want;
    pieceIn(slot(1)).penColor = want;
    gm->GetHint();
    EXPECT_EQ(gm->randomPen.get(), slot(1).innerDraggable.get());
}

TEST_F(HintTest, NothingToShowCostsNothing) {
    // Every piece already lies in a slot of its own colour.
    for (size_t k = 0; k + 1 < slotCount(); ++k) {
        pieceIn(slot(k)).penColor = slot(k).color;
    }
    pieceIn(*hold).penColor = hold->color;
    // With no misplaced piece to move, GetHint must give up before it takes from the free count or
    // starts the hand.
    gm->GetHint();
    EXPECT_FALSE(gm->isHintActive);
    EXPECT_EQ(gm->hintRight, 1);
    EXPECT_EQ(gm->randomPen.get(), nullptr);
}

}  // namespace
