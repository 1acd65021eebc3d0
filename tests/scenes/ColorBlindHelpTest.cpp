// The colour-blind help: one symbol per colour on every piece and slot of a real board, shown
// only while the setting is on, and the setting kept across a reload.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "LevelHarness.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/WorldText.h"
#include "game/board/ColorBlindHelp.h"
#include "game/board/PenSlot.h"
#include "game/interaction/Draggable.h"
#include "game/menu/MainMenuUIManager.h"
#include "game/screen/UIManager.h"

namespace {

using game::ColorBlindHelp;
using scenes_test::LevelRun;
using scenes_test::Pick;

// The badge an object carries, if any: its symbol and whether it shows.
struct Mark {
    bool found = false;
    bool shown = false;
    std::string symbol;
};

Mark markOf(engine::GameObject& o) {
    Mark m;
    engine::Transform* badge = o.transform().find("ColorSymbol");
    if (!badge) {
        return m;
    }
    m.found = true;
    m.shown = badge->gameObject().activeInHierarchy();
    if (engine::Transform* glyph = badge->find("Symbol")) {
        if (auto* text = glyph->gameObject().getComponent<engine::WorldText>()) {
            m.symbol = text->text();
        }
    }
    return m;
}

std::string key(const engine::Color& c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// Checks every slot and piece of the board on show carries a badge, shown as asked, and that
// colours and symbols pair one to one; gives the number of colours.
size_t checkBoard(LevelRun& run, bool shown) {
    std::map<std::string, std::string> symbolOfColour, colourOfSymbol;
    auto check = [&](engine::GameObject& o, const engine::Color& c) {
        Mark m = markOf(o);
        EXPECT_TRUE(m.found) << o.name() << " has no symbol";
        EXPECT_EQ(m.shown, shown) << o.name();
        EXPECT_FALSE(m.symbol.empty() || m.symbol == "?") << o.name();
        auto [s, newColour] = symbolOfColour.emplace(key(c), m.symbol);
        EXPECT_EQ(s->second, m.symbol) << "one colour, two symbols";
        auto [k, newSymbol] = colourOfSymbol.emplace(m.symbol, key(c));
        EXPECT_EQ(k->second, key(c)) << "one symbol, two colours: " << m.symbol;
    };
    for (auto& slot : run.board()->pyramidCubeList) {
        check(*slot, slot->getComponent<game::PenSlot>()->color);
    }
    for (engine::GameObject* piece : run.pieces()) {
        check(*piece, piece->getComponent<game::Draggable>()->penColor);
    }
    return symbolOfColour.size();
}

struct Board {
    const char* name;
    Pick pick;
};

Pick custom(int list, int step) {
    Pick p;
    p.list = list;
    p.step = step;
    return p;
}

Pick generated(int kind, int depth) {
    Pick p;
    p.generated = true;
    p.kind = kind;
    p.depth = depth;
    return p;
}

class ColorBlindBoards : public ::testing::TestWithParam<Board> {};

// The hand-made boards without labels, where the help matters most, and a deep pyramid.
const Board kBoards[] = {
    {"diamond", custom(1, 0)}, {"crown", custom(2, 3)},       {"eight", custom(2, 2)},
    {"house", custom(3, 2)},   {"pyramid8", generated(1, 8)},
};

TEST_P(ColorBlindBoards, EveryPieceAndSlotCarriesItsColoursOwnSymbol) {
    for (int on : {0, 1}) {
        SCOPED_TRACE(on);
        Pick p = GetParam().pick;
        LevelRun run(p);
        if (on) {
            // Turned on from the screen's own switch, then the level is reloaded.
            game::UIManager::Instance->ColorBlindButton();
            run.engine().loadScene(p.scene);
            run.engine().runFrames(2);
        }
        ASSERT_TRUE(ColorBlindHelp::instance);
        EXPECT_EQ(ColorBlindHelp::instance->shown(), on == 1);
        EXPECT_EQ(game::UIManager::Instance->colorBlindState(), on);
        if (!on) {
            // Badges are made only once the help first shows: none on a board dealt with it
            // off, and every one as soon as the switch turns it on in the level.
            EXPECT_EQ(ColorBlindHelp::instance->badgeCount(), 0u);
            for (engine::GameObject* piece : run.pieces()) {
                EXPECT_FALSE(markOf(*piece).shown) << piece->name();
            }
            game::UIManager::Instance->ColorBlindButton();
            run.engine().frame();
            game::UIManager::Instance->ColorBlindButton();
            run.engine().frame();
        }
        size_t colours = checkBoard(run, on == 1);
        EXPECT_GE(colours, 3u);
        EXPECT_EQ(ColorBlindHelp::instance->badgeCount(),
                  run.board()->pyramidCubeList.size() + run.pieces().size());
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ColorBlindBoards, ::testing::ValuesIn(kBoards),
                         [](const ::testing::TestParamInfo<Board>& info) {
                             return std::string(info.param.name);
                         });

// The level objects the table above names are the ones it means.
TEST(ColorBlindBoardsTable, NamesTheLevelObjectsItMeans) {
    const std::pair<int, const char*> expected[] = {
        {0, "Diamond"}, {1, "Crown"}, {2, "eight"}, {3, "House"}};
    for (int i = 0; i < 4; ++i) {
        LevelRun run(kBoards[i].pick);
        EXPECT_NE(game::LevelManager::Instance->levelsParent->transform()
                      .child(game::LevelManager::Instance->currentLevel)
                      ->gameObject()
                      .name()
                      .find(expected[i].second),
                  std::string::npos)
            << kBoards[i].name;
    }
}

TEST(ColorBlindHelpSetting, SwitchingShowsAndHidesTheBadgesAtOnce) {
    LevelRun run(custom(1, 0));
    game::UIManager& ui = *game::UIManager::Instance;
    ui.ColorBlindButton();
    run.engine().frame();
    checkBoard(run, true);
    ui.ColorBlindButton();
    run.engine().frame();
    checkBoard(run, false);
    EXPECT_EQ(engine::PrefStore::current().getInt("colorBlindStatus", -1), 0);
}

}  // namespace

namespace {

TEST(ColorBlindHelpSetting, TheMenusSwitchTurnsItOnForTheLevels) {
    Pick menu = custom(1, 0);
    menu.scene = scenes::SceneCatalog::kMainMenu;
    LevelRun run(menu);
    ASSERT_TRUE(game::MainMenuUIManager::instance);
    EXPECT_EQ(game::MainMenuUIManager::instance->colorBlindStatus, 0);
    game::MainMenuUIManager::instance->ColorBlindButton();
    EXPECT_EQ(engine::PrefStore::current().getInt("colorBlindStatus", -1), 1);
    run.engine().loadScene(scenes::SceneCatalog::kNormalLevel);
    run.engine().runFrames(2);
    ASSERT_TRUE(ColorBlindHelp::instance);
    EXPECT_TRUE(ColorBlindHelp::instance->shown());
    checkBoard(run, true);
}

}  // namespace

namespace {

// Where every badge of the board sits: per slot, then per piece, its pose under its target and
// in the world.
std::vector<std::vector<float>> badgePoses(LevelRun& run) {
    std::vector<std::vector<float>> out;
    auto add = [&](engine::GameObject& o) {
        engine::Transform* badge = o.transform().find("ColorSymbol");
        if (!badge) {
            out.push_back({});
            return;
        }
        engine::Vec3 lp = badge->localPosition(), ls = badge->localScale(),
                     wp = badge->position();
        engine::Quat lr = badge->localRotation();
        // Upright on screen whatever its target's turn.
        engine::Quat wr = badge->rotation();
        EXPECT_NEAR(std::fabs(wr.w), 1.0f, 1e-5f) << o.name();
        out.push_back({lp.x, lp.y, lp.z, ls.x, ls.y, ls.z, wp.x, wp.y, wp.z, lr.x, lr.y, lr.z,
                       lr.w});
    };
    for (auto& slot : run.board()->pyramidCubeList) {
        add(*slot);
    }
    for (engine::GameObject* piece : run.pieces()) {
        add(*piece);
    }
    return out;
}

// A piece lifted and moved after the deal, as a finger does (grown, shifted and turned).
void liftFirstPiece(LevelRun& run) {
    engine::Transform& t = run.pieces().front()->transform();
    t.setLocalScale(t.localScale() * 1.18f);
    t.setPosition(t.position() + engine::Vec3(0.5f, 0.25f, -0.3f));
    t.setEulerAngles(t.eulerAngles() + engine::Vec3(0, 0, 20));
}

// A board dealt with the help off gets its badges when the help is switched on; they must sit
// exactly where the badges of the same board dealt with the help on do, also on a piece that
// was moved in between.
TEST(ColorBlindHelpSetting, BadgesMadeWhenSwitchedOnSitAsThoseMadeWithTheBoard) {
    for (const Board& b : kBoards) {
        SCOPED_TRACE(b.name);
        std::vector<std::vector<float>> later, atDeal;
        {
            LevelRun run(b.pick);
            liftFirstPiece(run);
            game::UIManager::Instance->ColorBlindButton();
            run.engine().frame();
            later = badgePoses(run);
        }
        {
            LevelRun run(b.pick);
            game::UIManager::Instance->ColorBlindButton();
            // The same board again, dealt from the same seed with the help already on.
            engine::Random::seed(20240607u);
            run.engine().loadScene(b.pick.scene);
            run.engine().runFrames(2);
            liftFirstPiece(run);
            run.engine().frame();
            atDeal = badgePoses(run);
        }
        ASSERT_FALSE(later.empty());
        EXPECT_EQ(later, atDeal);
        for (const auto& pose : later) {
            EXPECT_FALSE(pose.empty()) << "a target without its badge";
        }
    }
}

}  // namespace
