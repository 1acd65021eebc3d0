// Levels, health, targets and fire rate, prices that double, and the final area's colours.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "framework/combat/Buyable.h"
#include "framework/combat/CombatManager.h"
#include "framework/combat/FinalManager.h"
#include "framework/combat/FinalPart.h"
#include "framework/combat/IslandGenerator.h"
#include "framework/kit/FakeLevelPlay.h"

namespace {

using engine::Engine;
using engine::GameObject;
using kittest::FakeLevelPlay;

// Stands in for a real weapon by counting the hooks that the combat code calls, so the tests can
// tell how often a level rose, a death was reported or a shot was fired.
class Tower : public engine::ComponentOf<Tower, framework::CombatManager> {
  public:
    int upgrades = 0;
    int kills = 0;
    int shots = 0;
    void OnLevelUpgrade() override { ++upgrades; }
    void KillMe() override { ++kills; }
    // It leaves isFiring alone, so a shot ends at once as far as the timer is concerned; the test
    // that needs a longer shot sets the flag by hand.
    void FireWeapon() override { ++shots; }
};

class Shop : public engine::ComponentOf<Shop, framework::Buyable> {
  public:
    int upgrades = 0;
    void OnLevelUpgrade() override { ++upgrades; }
};

Tower* tower(const char* name, int id) {
    auto* t = GameObject::create(name)->addComponent<Tower>();
    // The id is the side: towers with the same id do not accept each other as targets.
    t->myId = id;
    return t;
}

// A direct update checks the maximum once and then adds the whole value, so 4 + 2 gives 6 with a
// maximum of 5 and reports one upgrade. The manual way goes step by step and checks before each,
// so nine steps from 3 end at 5 with two upgrades.
TEST(Levelable, StepsStopAtTheMaximumButABigStepCanPassIt) {
    struct Case {
        const char* what;
        int start, max, call;  // call: UpdateMyLevel(value) when > 0, ManualSetLevel(-value) else
        int endLevel, upgrades;
    };
    const std::vector<Case> cases = {
        {"one step", 0, 5, 1, 1, 1},
        {"two at once pass the maximum", 4, 5, 2, 6, 1},
        {"at the maximum nothing", 5, 5, 1, 5, 0},
        {"manual three from nothing", 0, 5, -3, 3, 3},
        {"manual stops at the maximum", 3, 5, -9, 5, 2},
        {"manual zero", 2, 5, 0, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        Tower* t = tower("t", 0);
        t->maxLevel = c.max;
        t->setCurrentLevel(c.start);
        // Cleared after the starting level is set, so only the call under test is counted.
        t->upgrades = 0;
        if (c.call > 0) {
            t->UpdateMyLevel(c.call);
        } else {
            t->ManualSetLevel(-c.call);
        }
        EXPECT_EQ(t->currentLevel(), c.endLevel);
        EXPECT_EQ(t->upgrades, c.upgrades);
        // The test is strictly below the maximum, so it also says no for the level 6 that has
        // passed it.
        EXPECT_EQ(t->CheckCanUpdateLevel(), c.endLevel < c.max);
    }
}

// Death is reported from the setter as well as from damage, and amIDead keeps it from being
// reported again. The health itself is not held at zero: -5 less 3 more is -8.
TEST(Damageable, DiesOnceHoweverTheHealthFalls) {
    Engine e;
    Tower* t = tower("t", 0);
    t->setHealth(10);
    t->GiveMeDamage(4);
    EXPECT_FLOAT_EQ(t->health(), 6);
    EXPECT_EQ(t->kills, 0);
    t->setHealth(0);
    EXPECT_EQ(t->kills, 1);
    EXPECT_TRUE(t->amIDead);
    t->setHealth(-5);
    t->GiveMeDamage(3);
    EXPECT_EQ(t->kills, 1) << "a second death is not reported";
    EXPECT_FLOAT_EQ(t->health(), -8);
}

TEST(CombatManager, FireTimeHasAFloorOfATenth) {
    Engine e;
    Tower* t = tower("t", 0);
    t->fireTime = 1;
    // The first frame copies fireTime into startFireTime, which the updates below count from.
    e.runFrames(1);
    EXPECT_FLOAT_EQ(t->startFireTime, 1);
    t->UpdateFireTime(10);
    EXPECT_FLOAT_EQ(t->fireTime, 0.1f);
    // Each level takes 0.1 off the starting time, not off the current one: 1 - 3 * 0.1 = 0.7,
    // although the call before had already brought it down to the floor.
    t->UpdateFireTime(3);
    EXPECT_NEAR(t->fireTime, 0.7f, 1e-6f);
    // This one does work on the current time: 0.7 - 5 is lifted to the floor of 0.1, and 0.4 more
    // then gives 0.5.
    t->IncreaseFireTime(-5);
    EXPECT_FLOAT_EQ(t->fireTime, 0.1f);
    t->IncreaseFireTime(0.4f);
    EXPECT_NEAR(t->fireTime, 0.5f, 1e-6f);
}

TEST(CombatManager, TargetsOfTheOtherSideOnlyAndTheFirstShotIsAtOnce) {
    // The play controller is declared before the engine and so outlives it, which keeps the level
    // installed for as long as components can ask for it.
    FakeLevelPlay play;
    Engine e;
    Tower* t = tower("tower", 1);
    t->fireTime = 0.5f;
    Tower* friendly = tower("friend", 1);
    Tower* hidden = tower("hidden", 2);
    hidden->amINotTargetable = true;
    Tower* enemy = tower("enemy", 2);
    e.runFrames(2);
    EXPECT_EQ(t->shots, 0) << "nothing to shoot at";

    // Both are refused on the way in, one for its side and one for its flag, so the list never has
    // to be filtered for them when firing.
    t->AddMeToList(friendly);
    t->AddMeToList(hidden);
    EXPECT_TRUE(t->damageables.empty());
    t->AddMeToList(enemy);
    ASSERT_EQ(t->damageables.size(), 1u);
    e.runFrames(1);
    EXPECT_EQ(t->shots, 1) << "the first target is shot at once";
    e.runFrames(31);  // just over 0.5 s at 60 fps
    EXPECT_EQ(t->shots, 2);

    t->isFiring = true;
    // Sixty frames are about a second, twice the fire time, so a timer that kept running would
    // show itself as a shot.
    e.runFrames(60);
    EXPECT_EQ(t->shots, 2) << "a shot under way holds the timer";
    t->isFiring = false;

    play.isStarted = false;
    e.runFrames(60);
    EXPECT_EQ(t->shots, 2) << "only while the level is started";
    play.isStarted = true;

    t->SetCanFire(false);
    e.runFrames(60);
    EXPECT_EQ(t->shots, 2);
    t->SetCanFire(true);

    // Being asked about a target is harmless while it lives; it is taken out only once its health
    // has run out.
    t->CheckIfTargetIsDead(enemy);
    EXPECT_EQ(t->damageables.size(), 1u) << "still alive";
    enemy->setHealth(0);
    t->CheckIfTargetIsDead(enemy);
    EXPECT_TRUE(t->damageables.empty());

    // The list keeps duplicates, so each removal has to be matched with one adding. A target added
    // twice is still there after one removal.
    t->AddMeToList(enemy);
    t->AddMeToList(enemy);
    t->RemoveMeFromList(enemy);
    EXPECT_EQ(t->damageables.size(), 1u) << "one occurrence at a time";
    t->setHealth(0);
    // The counter runs through the whole test, so the dead tower is judged against its value at
    // this point.
    const int before = t->shots;
    e.runFrames(60);
    EXPECT_EQ(t->shots, before) << "the dead do not fire";
}

TEST(CombatManager, ADestroyedTargetIsNoTarget) {
    FakeLevelPlay play;
    Engine e;
    Tower* t = tower("tower", 1);
    Tower* enemy = tower("enemy", 2);
    e.runFrames(1);
    t->AddMeToList(enemy);
    e.destroy(&enemy->gameObject());
    e.runFrames(1);
    // Taken only after the frame that completes the destruction, so the check concerns the two
    // seconds that follow. The list must also have been emptied without a call to
    // RemoveMeFromList.
    const int shots = t->shots;
    e.runFrames(120);
    EXPECT_EQ(t->shots, shots);
    EXPECT_TRUE(t->damageables.empty());
}

// The enemy is a valid target and in the list; what is missing is an installed LevelPlay, and
// without one the level does not count as started.
TEST(CombatManager, NoLevelInstalledMeansNoFiring) {
    Engine e;
    Tower* t = tower("tower", 1);
    Tower* enemy = tower("enemy", 2);
    e.runFrames(1);
    t->AddMeToList(enemy);
    e.runFrames(30);
    EXPECT_EQ(t->shots, 0);
}

TEST(Buyable, PricesDoubleAndAPurchaseTheBalanceCannotPayIsRefused) {
    struct Case {
        const char* what;
        int diamonds, price, level, max;
        bool buys;
    };
    const std::vector<Case> cases = {
        {"exactly the price", 10, 10, 0, 5, true},
        {"more than enough", 100, 10, 2, 5, true},
        {"one short", 9, 10, 0, 5, false},
        {"at the maximum", 100, 10, 5, 5, false},
        {"nothing", 0, 1, 0, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeLevelPlay play;
        play.diamonds = c.diamonds;
        Engine e;
        auto* s = GameObject::create("shop")->addComponent<Shop>();
        s->maxLevel = c.max;
        s->setCurrentLevel(c.level);
        s->upgrades = 0;
        s->myPrice = c.price;
        // This looks at the balance alone. At the maximum level with 100 diamonds it still says
        // yes, and it is CheckForUpgrade that refuses.
        EXPECT_EQ(s->CheckDoIHaveEnoughMoney(), c.diamonds >= c.price);
        s->CheckForUpgrade();
        // The old price is paid and only then doubled: with 10 diamonds and a price of 10, the
        // balance ends at 0 and the price at 20. A refusal must leave balance, price, level and
        // upgrade count untouched.
        EXPECT_EQ(play.diamonds, c.buys ? c.diamonds - c.price : c.diamonds);
        EXPECT_EQ(s->myPrice, c.buys ? c.price * 2 : c.price);
        EXPECT_EQ(s->currentLevel(), c.buys ? c.level + 1 : c.level);
        EXPECT_EQ(s->upgrades, c.buys ? 1 : 0);
    }
}

TEST(Buyable, BuyingUntilTheMoneyRunsOut) {
    FakeLevelPlay play;
    play.diamonds = 75;
    Engine e;
    auto* s = GameObject::create("shop")->addComponent<Shop>();
    s->maxLevel = 10;
    s->myPrice = 10;
    // Two more tries than the money allows, to show that a refused purchase can be repeated
    // without changing anything.
    for (int i = 0; i < 5; ++i) {
        s->CheckForUpgrade();
    }
    // 10 + 20 + 40 = 70 bought three levels; 80 is more than the 5 left.
    EXPECT_EQ(s->currentLevel(), 3);
    EXPECT_EQ(play.diamonds, 5);
    EXPECT_EQ(s->myPrice, 80);
}

TEST(Buyable, NoLevelInPlayBuysNothing) {
    Engine e;
    auto* s = GameObject::create("shop")->addComponent<Shop>();
    s->maxLevel = 5;
    // A price of zero would suit any balance, so the refusal can only come from there being no
    // level in play.
    s->myPrice = 0;
    EXPECT_FALSE(s->CheckDoIHaveEnoughMoney());
    s->CheckForUpgrade();
    EXPECT_EQ(s->currentLevel(), 0);
}

// The price doubles once per requested step, even for steps beyond the last level: four steps from
// level 3 of 5 raise the level twice but the price to 10 * 16 = 160. Starting at the maximum
// changes neither.
TEST(Buyable, ManualLevelsDoubleThePriceOnEveryStepWithoutPaying) {
    struct Case {
        const char* what;
        int start, max, steps;
        int endLevel, endPrice, upgrades;
    };
    const std::vector<Case> cases = {
        {"three of five", 0, 5, 3, 3, 80, 3},
        {"past the maximum the price still doubles", 3, 5, 4, 5, 160, 2},
        {"at the maximum nothing", 5, 5, 3, 5, 10, 0},
        {"a huge count stops at the price cap", 0, 5, 2000000000, 5, 2147483647, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeLevelPlay play;
        // Too little for even the first price of 10, so the levels could not have been bought.
        play.diamonds = 3;
        Engine e;
        auto* s = GameObject::create("shop")->addComponent<Shop>();
        s->maxLevel = c.max;
        s->setCurrentLevel(c.start);
        s->upgrades = 0;
        s->myPrice = 10;
        // For the huge count the 28th doubling would pass the largest 32-bit integer, 2147483647,
        // so the price is held there. The work must end there too, since two thousand million
        // steps would stall the test.
        s->ManualSetLevel(c.steps);
        EXPECT_EQ(s->currentLevel(), c.endLevel);
        EXPECT_EQ(s->myPrice, c.endPrice);
        EXPECT_EQ(s->upgrades, c.upgrades);
        EXPECT_EQ(play.diamonds, 3) << "restoring is free";
    }
}

TEST(FinalManager, TheHueSweepsUpAndDownBetweenItsBounds) {
    Engine e;
    auto* f = GameObject::create("final")->addComponent<framework::FinalManager>();
    // Set as soon as the component is added, before a frame has run.
    EXPECT_EQ(f->finalParent.get(), &f->transform());
    // The hue moves by 0.2 a call, except where it turns: from 1.1 down to 0.8 and from 0.2 up to
    // 0.5 it moves by 0.3. It may lie outside 0 to 1 at the top, and the colour conversion has to
    // cope with that.
    const float expected[] = {0.5f, 0.7f, 0.9f, 1.1f, 0.8f, 0.6f, 0.4f, 0.2f, 0.5f, 0.7f};
    f->m_Saturation = 1;
    f->m_Vibrance = 1;
    for (float hue : expected) {
        engine::Color c = f->nextColor();
        EXPECT_NEAR(f->m_Hue, hue, 1e-5f);
        EXPECT_NEAR(f->oldHue, hue, 1e-5f);
        engine::Color want = engine::Color::hsvToRgb(hue, 1, 1, true);
        EXPECT_NEAR(c.r, want.r, 1e-4f);
        EXPECT_NEAR(c.g, want.g, 1e-4f);
        EXPECT_NEAR(c.b, want.b, 1e-4f);
    }
    // Hue 1.1 goes round the wheel to the red-orange of 0.1.
    f->oldHue = 0.9f;
    f->direction = 1;
    engine::Color wrapped = f->nextColor();
    engine::Color again = engine::Color::hsvToRgb(0.1f, 1, 1, true);
    EXPECT_NEAR(wrapped.g, again.g, 1e-4f);
    EXPECT_GT(wrapped.r, 0.99f);
}

TEST(FinalPart, ScoreLabelShowsTheMultiplier) {
    Engine e;
    GameObject* o = GameObject::create("part");
    auto* label = GameObject::create("label")->addComponent<engine::Text>();
    // The object is inactive while the component gets its score and label, so its start-up, which
    // writes the label, runs only once both are set.
    o->setActive(false);
    auto* p = o->addComponent<framework::FinalPart>();
    p->myScore = 2.5f;
    p->scoreText = label;
    o->setActive(true);
    EXPECT_EQ(label->text(), "2.5") << "as created: the plain number";
    // One decimal is shown. 0.25 lies exactly between two and is printed as 0.2, while myScore
    // keeps the unrounded value.
    const std::pair<float, const char*> cases[] = {
        {1.5f, "1.5x"}, {2, "2.0x"}, {0.25f, "0.2x"}, {10, "10.0x"}, {-1.5f, "-1.5x"}};
    for (auto [score, text] : cases) {
        p->ChangeMyScore(score);
        EXPECT_EQ(label->text(), text);
        EXPECT_FLOAT_EQ(p->myScore, score);
    }
}

TEST(FinalManager, DeletedPartsAndIslandsLeaveTheSceneAtOnce) {
    Engine e;
    auto* f = GameObject::create("final")->addComponent<framework::FinalManager>();
    auto* islands = GameObject::create("islands")->addComponent<framework::IslandGenerator>();
    // Plain pointers are kept because both lists are emptied by the deletion.
    std::vector<GameObject*> objs;
    for (int i = 0; i < 3; ++i) {
        GameObject* part = GameObject::create("part", &f->transform());
        f->finalPartList.emplace_back(part->addComponent<framework::FinalPart>());
        GameObject* isle = GameObject::create("isle");
        islands->islandList.emplace_back(isle);
        objs.push_back(part);
        objs.push_back(isle);
    }
    f->DeleteParts();
    islands->DeleteIslands();
    EXPECT_TRUE(f->finalPartList.empty());
    EXPECT_TRUE(islands->islandList.empty());
    // Destruction is put off to the end of the frame, so these pointers may still be used here,
    // but no longer after the next frame.
    for (GameObject* o : objs) {
        EXPECT_FALSE(o->activeInHierarchy()) << "out of the picture in the same frame";
    }
    // The reference is made while the object still exists; it turns false on destruction, where
    // the plain pointer would dangle.
    engine::Ref<GameObject> first(objs.front());
    e.runFrames(1);
    EXPECT_FALSE(first) << "and destroyed by the end of it";
}

}  // namespace
