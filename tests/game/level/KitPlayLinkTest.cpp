// The gameplay kit reads the real play controller: its state, its diamonds and the play area.

#include <gtest/gtest.h>

#include "framework/combat/Buyable.h"
#include "framework/kit/LevelPlay.h"
#include "game/GameFixture.h"

namespace gametest {
namespace {

class Upgrade : public engine::ComponentOf<Upgrade, framework::Buyable> {
  public:
    // Left empty so that Buyable's own handling of price and level is what the test sees.
    void OnLevelUpgrade() override {}
};

class KitPlayLinkTest : public GameFixture {};

TEST_F(KitPlayLinkTest, KitSeesTheLevelsStateAndPaysFromItsDiamonds) {
    showLevel(LevelDef().rows(3));
    start();
    framework::LevelPlay* play = framework::LevelPlay::current();
    ASSERT_NE(play, nullptr) << "the play controller installs the link";
    EXPECT_FALSE(framework::LevelPlay::isStarted());
    // Going through the kit's link is what moves the game from NotStarted to Started here.
    play->playArea();
    EXPECT_EQ(gm->_gameState, game::GameState::Started);
    EXPECT_TRUE(framework::LevelPlay::isStarted());

    gm->collectedDiamond = 30;
    auto* shop = engine::GameObject::create("shop")->addComponent<Upgrade>();
    shop->maxLevel = 3;
    shop->myPrice = 20;
    // The first call pays 20 of the 30 diamonds, reaches level 1 and raises the price to 40. The
    // second finds only 10 left, so level, price and diamonds stay as they are.
    shop->CheckForUpgrade();
    shop->CheckForUpgrade();
    EXPECT_EQ(shop->currentLevel(), 1);
    EXPECT_EQ(gm->collectedDiamond, 10);
    EXPECT_EQ(shop->myPrice, 40);
    EXPECT_EQ(play->player(), gm->player.get());
}

}  // namespace
}  // namespace gametest
