// Diamond rewards are credited and stored at once; the flying image updates the balance label
// when it lands.

#include <string>

#include "engine/ui/RectTransform.h"
#include "game/GameFixture.h"

namespace {

using engine::Vec3;

// Puts a small hand-made scene behind the game's ui object and follows diamonds from the credit to
// the label. SetUp() starts the game first and then hangs the menu, template, icon and labels on
// ui. A test gives diamonds, looks at the store at once, then runs frames until the image lands
// and reads the labels. Images in flight are children of the menu, which is how flying() counts
// them.
class DiamondRewardTest : public gametest::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        start();
        engine::GameObject* menu = engine::GameObject::create("GameMenu");
        engine::GameObject* templ = engine::GameObject::create("DiamondTemplate");
        engine::GameObject* label = engine::GameObject::create("Amount", &templ->transform());
        label->addComponent<engine::Text>();
        templ->setActive(false);
        engine::GameObject* icon = engine::GameObject::create("DiamondIcon");
        icon->transform().setPosition(Vec3(900, 1800, 0));
        balance = engine::GameObject::create("Balance")->addComponent<engine::Text>();
        won = engine::GameObject::create("Collected")->addComponent<engine::Text>();
        ui->gameMenu = menu;
        ui->diamondTemplateInCanvas = templ;
        ui->diamondBaseImage = icon->addComponent<engine::RectTransform>();
        ui->totalDiamondText = balance;
        ui->collectedDiamondTextOnWinPanel = won;
        menuObj = menu;
    }

    int flying() { return menuObj->transform().childCount(); }
    std::string flyingLabel() {
        return menuObj->transform()
            .child(0)
            ->child(0)
            ->gameObject()
            .getComponent<engine::Text>()
            ->text();
    }

    engine::Ref<engine::Text> balance, won;
    engine::Ref<engine::GameObject> menuObj;
};

TEST_F(DiamondRewardTest, CreditIsStoredAtOnceAndTheLabelFollowsTheLanding) {
    balance->setText("0");
    ui->GiveDiamond(5, Vec3(0, 3, 0));
    EXPECT_EQ(store().getInt("totalDiamond"), 5);
    EXPECT_EQ(gm->collectedDiamond, 5);
    ASSERT_EQ(flying(), 1);
    EXPECT_EQ(flyingLabel(), "X5");
    // At 60 frames a second, 54 frames are 0.9 s and the image is still flying; ten more make
    // about 1.07 s, by which it has landed.
    e->runFrames(54);
    EXPECT_EQ(balance->text(), "0") << "still in the air at 0.9 s";
    e->runFrames(10);
    EXPECT_EQ(balance->text(), "5");
    EXPECT_EQ(won->text(), "5");
    e->runFrames(1);
    EXPECT_EQ(flying(), 0) << "the image goes once it lands";
}

TEST_F(DiamondRewardTest, ZeroFliesButChangesNothing) {
    ui->GiveDiamond(0, Vec3(0, 3, 0));
    EXPECT_EQ(flyingLabel(), "X0");
    // The default of -1 tells a stored 0 from a missing key, so a credit of zero is shown to be
    // written too.
    EXPECT_EQ(store().getInt("totalDiamond", -1), 0);
    EXPECT_EQ(gm->totalDiamond, 0);
}

TEST_F(DiamondRewardTest, OverlappingFlightsEndOnTheFinalBalance) {
    gm->totalDiamond = 10;
    ui->GiveDiamond(1, Vec3(0, 3, 0));
    e->runFrames(30);
    ui->GiveDiamond(2, Vec3(1, 3, 0));
    EXPECT_EQ(store().getInt("totalDiamond"), 13);
    // This brings the first image to frame 70, landed, but the second only to frame 40, still
    // flying; the label shows 10 + 1 + 2 = 13 all the same.
    e->runFrames(40);
    EXPECT_EQ(balance->text(), "13") << "the first landing already shows both credits";
    e->runFrames(40);
    EXPECT_EQ(balance->text(), "13");
    EXPECT_EQ(won->text(), "3");
}

TEST_F(DiamondRewardTest, SingleDiamondIsCreditedWhenItLands) {
    ui->CreateAndMoveDiamondImage(Vec3(0, 3, 0));
    // Unlike GiveDiamond(), this call writes nothing until the image lands, and 40 frames are
    // enough for that.
    EXPECT_FALSE(store().has("totalDiamond"));
    e->runFrames(40);
    EXPECT_EQ(store().getInt("totalDiamond"), 1);
    EXPECT_EQ(balance->text(), "1");
}

}  // namespace
