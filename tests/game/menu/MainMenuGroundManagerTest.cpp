// The challenge map: the stored lists, which level offers its purchase, prices and the price bar.

#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/MenuFixture.h"

namespace {

using menutest::MenuFixture;

// Loads the map from prepared lists, balance and remote values, then reads the result from the map
// object, its buttons and the runner's dump. Three stored lists, for unlocked, completed and
// stars, decide which single level is on offer, and the balance decides whether that offer is for
// diamonds or an advert. Stored and remote values have to be in place before open(), since they
// are read as the scene loads. OfferOrder runs the choice of the offered level over a table of
// list pairs.
class ChallengeMapTest : public MenuFixture {
  protected:
    std::string text(const char* key) { return store().getString(key, ""); }
    // The offer of each level as the dump reports it.
    std::vector<std::string> offers() {
        std::vector<std::string> out;
        nlohmann::json d = dump();
        for (const auto& c : d["challenges"]) {
            // A level without an offer is null in the dump and becomes "-", so a whole map can be
            // compared as one list of strings.
            out.push_back(c["offer"].is_null() ? "-" : c["offer"].get<std::string>());
        }
        return out;
    }
    // The caption is the button's first child, so the order of children matters to these tests.
    static engine::Text& label(const engine::Transform& t) {
        return *t.child(0)->gameObject().getComponent<engine::Text>();
    }
};

TEST_F(ChallengeMapTest, TheFirstVisitStoresThreeListsOfZerosAndOffersOnlyLevelOne) {
    open();
    const std::string zeros = padded({});
    EXPECT_EQ(text("activeChallengeLevels"), zeros);
    EXPECT_EQ(text("completedLevelsJson"), zeros);
    EXPECT_EQ(text("starCountLevelJson"), zeros);
    EXPECT_EQ(map().offeredIndex(), 0);
    std::vector<std::string> expected(14, "-");
    // The balance is 0 on a fresh store, so level 1 is offered for an advert and not for diamonds.
    expected[0] = "advert";
    EXPECT_EQ(offers(), expected);
    for (int k = 1; k <= 14; ++k) {
        // The price rises by one step a level: 200 for level 1, 400 for level 2, 2800 for level
        // 14.
        EXPECT_EQ(button(k).neededGem, 200 * k);
        EXPECT_EQ(button(k).lvlText->text(), std::to_string(k));
    }
}

// The lists may be shorter than the map, as the test fills them up with zeros: {1, 1} means levels
// 1 and 2 and nothing beyond.
struct OfferCase {
    const char* label;
    std::vector<int32_t> active, completed;
    int offered;  // 0-based, -1 for none
};

class OfferOrder : public ChallengeMapTest, public testing::WithParamInterface<OfferCase> {};

// A level is offered when it is the first locked one and the level before it is completed. With
// {1, 1} unlocked, {1, 1} completed offers index 2, but {1, 0} offers nothing until level 2 is
// completed.
TEST_P(OfferOrder, TheFirstLockedLevelAfterACompletedOneOffers) {
    store().setString("activeChallengeLevels", padded(GetParam().active));
    store().setString("completedLevelsJson", padded(GetParam().completed));
    store().setString("starCountLevelJson", padded({}));
    open();
    EXPECT_EQ(map().offeredIndex(), GetParam().offered);
    int shown = 0;
    nlohmann::json d = dump();
    for (const auto& c : d["challenges"]) {
        // Counted over the whole dump so that a second offer elsewhere on the map would be caught,
        // which offeredIndex() alone could not show.
        shown += c["offer"].is_null() ? 0 : 1;
    }
    EXPECT_EQ(shown, GetParam().offered < 0 ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Map, OfferOrder,
                         testing::Values(OfferCase{"LevelOneUnlockedNotCompleted", {1}, {}, -1},
                                         OfferCase{"TwoUnlockedOneCompleted", {1, 1}, {1, 0}, -1},
                                         OfferCase{"TwoUnlockedBothCompleted", {1, 1}, {1, 1}, 2},
                                         OfferCase{"LevelOneCompletedOnly", {1}, {1}, 1},
                                         OfferCase{"AllUnlocked", std::vector<int32_t>(14, 1),
                                                   std::vector<int32_t>(14, 1), -1}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ChallengeMapTest, EnoughDiamondsShowThePriceAndTooFewTheAdvertWithThePriceBar) {
    // 350 covers the 200 of level 1 but not the 400 of level 2, so the two buttons show both kinds
    // of caption at once.
    store().setInt("totalDiamond", 350);
    store().setString("activeChallengeLevels", padded({1}));
    store().setString("completedLevelsJson", padded({1}));
    open();
    game::LevelButton& one = button(1);
    game::LevelButton& two = button(2);
    EXPECT_EQ(one.purchaseButton->getComponent<engine::Image>()->sprite, map().purchaseSprite);
    EXPECT_EQ(label(one.purchaseButton->transform()).text(), "200");
    EXPECT_EQ(label(two.purchaseButton->transform()).text(), "FREE");
    EXPECT_EQ(label(two.DeActivatedButton->transform()).text(), "400");
    EXPECT_TRUE(two.DeActivatedButton->activeSelf());
    nlohmann::json c = dump()["challenges"];
    EXPECT_EQ(c[1]["offer"], "advert");
    EXPECT_EQ(c[1]["priceBar"], true);
    EXPECT_TRUE(c[0]["offer"].is_null());
}

TEST_F(ChallengeMapTest, WithTheGemBarOffTheMapNeverShowsThePriceBar) {
    platform::RemoteConfig::setValue("isGemBarActive", "0");
    open();
    EXPECT_FALSE(map().isGemBarActivated);
    for (int k = 1; k <= 14; ++k) {
        EXPECT_FALSE(button(k).DeActivatedButton->activeSelf()) << k;
    }
    // Only the price bar goes; the advert offer itself stays.
    EXPECT_EQ(dump()["challenges"][0]["offer"], "advert");
}

TEST_F(ChallengeMapTest, RemoteValuesThatAreNoNumbersFallBackToTheirDefaultsWithAWarning) {
    platform::RemoteConfig::setValue("basePriceChllng", "cheap");
    platform::RemoteConfig::setValue("isGemBarActive", "yes");
    // Capturing starts before open() because the warnings are written while the scene loads.
    engine::LogCapture log;
    open();
    EXPECT_EQ(map().basePrice, 200);
    EXPECT_TRUE(map().isGemBarActivated);
    // Priced from the default step: 3 times 200.
    EXPECT_EQ(button(3).neededGem, 600);
    EXPECT_TRUE(log.contains("basePriceChllng"));
    EXPECT_TRUE(log.contains("isGemBarActive"));
}

TEST_F(ChallengeMapTest, ARemotePriceStepPricesEveryLevel) {
    // Spaces around the number are accepted, so the step is 50 and level 14 costs 14 times 50,
    // which is 700.
    platform::RemoteConfig::setValue("basePriceChllng", " 50 ");
    open();
    EXPECT_EQ(dump()["challenges"][13]["price"], 700);
}

TEST_F(ChallengeMapTest, ListsShorterThanTheMapGrowWithZerosAndKeepWhatTheyHeld) {
    store().setString("activeChallengeLevels", list({1, 1, 0}));
    store().setString("completedLevelsJson", list({1, 1, 0}));
    store().setString("starCountLevelJson", list({3, 2, 0}));
    open();
    EXPECT_EQ(text("activeChallengeLevels"), padded({1, 1}));
    EXPECT_EQ(text("completedLevelsJson"), padded({1, 1}));
    EXPECT_EQ(text("starCountLevelJson"), padded({3, 2}));
    // Levels 1 and 2 are unlocked and completed, so the offer falls on level 3, index 2, which
    // shows that the added zeros count as locked levels.
    EXPECT_EQ(map().offeredIndex(), 2);
    EXPECT_EQ(button(2).starCount, 2);
}

TEST_F(ChallengeMapTest, ResultsOfChallengesPlayedBeforeTheFirstVisitAreKept) {
    // Only the results are stored and the list of unlocked levels is missing. That list must start
    // as zeros without wiping the other two, even though level 2 then counts as completed but
    // locked.
    store().setString("completedLevelsJson", list({0, 1}));
    store().setString("starCountLevelJson", list({0, 3}));
    open();
    EXPECT_EQ(text("activeChallengeLevels"), padded({}));
    EXPECT_EQ(text("completedLevelsJson"), padded({0, 1}));
    EXPECT_EQ(text("starCountLevelJson"), padded({0, 3}));
}

TEST_F(ChallengeMapTest, UnreadableStoredListsStartAgainWithAWarning) {
    // The text breaks off after its first entry. The 1 that could still be read is dropped as
    // well, so level 1 is locked and on offer again.
    store().setString("activeChallengeLevels", "[1,");
    engine::LogCapture log;
    open();
    EXPECT_TRUE(log.contains("activeChallengeLevels"));
    EXPECT_EQ(text("activeChallengeLevels"), padded({}));
    EXPECT_EQ(map().offeredIndex(), 0);
}

}  // namespace
