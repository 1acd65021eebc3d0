// Every level the content ships, built as a player would get it: laid out on a portrait screen,
// every piece under the finger that presses it, and every drop landing in the free slot the
// finger lets go over.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/render/MeshRenderer.h"
#include "engine/resources/ContentError.h"
#include "engine/ui/WorldText.h"
#include "game/board/LabelFloor.h"
#include "game/screen/UIManager.h"
#include "scenes/LevelHarness.h"
#include "scenes/LevelLoader.h"
#include "scenes/SceneDesc.h"

namespace {

using scenes::SceneCatalog;
using scenes_test::LevelRun;
using scenes_test::Pick;

constexpr float kMargin = 24.0f;  // pixels kept clear at the screen's edges
constexpr float kLowestSlot = 1.2f;

// The table is read from the content at start-up; a broken scene file becomes one failing case.
std::vector<Pick> allLevels() {
    return scenes_test::shippedLevels(2, 12);
}

class LevelContent : public ::testing::TestWithParam<Pick> {
  protected:
    void SetUp() override {
        const Pick& p = GetParam();
        if (p.list == -2) {
            try {
                scenes::LevelLoader::loadScene(SceneCatalog::kNormalLevel);
                scenes::LevelLoader::loadScene(SceneCatalog::kChallengeLevel);
            } catch (const engine::ContentError& e) {
                FAIL() << e.what();
            }
        }
        ASSERT_GE(p.list, 0) << p.label << " is in none of the four custom level lists";
        run = std::make_unique<LevelRun>(p);
        ASSERT_NE(run->board(), nullptr);
        ASSERT_TRUE(run->board()->built()) << p.label << " built no board";
    }

    bool onScreen(const engine::Vec3& world) const {
        engine::Vec3 s = run->camera().worldToScreenPoint(world);
        return s.z > 0 && s.x >= kMargin && s.x <= 1080 - kMargin && s.y >= kMargin &&
               s.y <= 1920 - kMargin;
    }

    std::unique_ptr<LevelRun> run;
};

// A slot shows the colour it asks for, and a piece shows the colour it counts as.
TEST_P(LevelContent, SlotsAndPiecesShowTheColoursTheyCountAs) {
    auto shows = [](engine::GameObject& o, const engine::Color& c) {
        auto* r = o.getComponent<engine::MeshRenderer>();
        for (size_t i = 0; r && i < r->materials.size(); ++i) {
            if (game::PenSlot::sameColor(r->materials[i].color, c)) {
                return true;
            }
        }
        return false;
    };
    for (auto& slot : run->board()->pyramidCubeList) {
        auto* pen = slot->getComponent<game::PenSlot>();
        EXPECT_TRUE(shows(*slot, pen->color)) << slot->name() << " does not show its colour";
    }
    for (engine::GameObject* piece : run->pieces()) {
        EXPECT_TRUE(shows(*piece, piece->getComponent<game::Draggable>()->penColor))
            << "a piece does not show the colour it counts as";
    }
}

// Every label a piece carries reads at no less than the floor's pixels on the screen.
TEST_P(LevelContent, PieceLabelsAreNoSmallerThanTheFloor) {
    const float floor = game::LabelFloor::floorPixels();
    EXPECT_NEAR(floor, game::LabelFloor::kFloor, 1e-3f);  // the 1080-wide reference screen
    for (engine::GameObject* piece : run->pieces()) {
        for (int c = 1; c <= 2 && c < piece->transform().childCount(); ++c) {
            auto* label =
                piece->transform().child(c)->gameObject().getComponent<engine::WorldText>();
            if (label && !label->text().empty()) {
                EXPECT_GE(game::LabelFloor::pixelsOf(*label), floor * 0.99f) << label->text();
            }
        }
    }
}

TEST_P(LevelContent, BoardIsOnScreenAndEveryPieceIsUnderItsOwnPress) {
    for (game::PenSlot* slot : run->slots()) {
        engine::Vec3 p = slot->transform().position();
        EXPECT_TRUE(onScreen(p)) << slot->gameObject().name() << " at " << p.x << ", " << p.y;
        EXPECT_GE(p.y, kLowestSlot) << slot->gameObject().name();
    }
    engine::Vec3 hold = run->board()->emptyArea->position();
    EXPECT_NEAR(hold.x, GetParam().holdAt.x, 1e-3f);
    EXPECT_NEAR(hold.y, GetParam().holdAt.y, 1e-3f);
    for (engine::GameObject* piece : run->pieces()) {
        engine::Vec3 p = piece->transform().position();
        EXPECT_TRUE(onScreen(p)) << "piece at " << p.x << ", " << p.y;
        EXPECT_EQ(run->firstHit(run->screenOf(p)), &piece->transform())
            << "a press on the piece at " << p.x << ", " << p.y << " meets something else first";
    }
}

TEST_P(LevelContent, EverySlotTakesThePieceDroppedOverIt) {
    // The walk is about where drops land in a level that has not started: with the start overlay
    // put aside, no release starts the level and the budget never runs out.
    game::UIManager::Instance->mainMenu->setActive(false);
    std::vector<game::PenSlot*> slots = run->slots();
    // Walk the free place through every slot: each move empties an unvisited slot.
    auto freeSlot = [&] {
        return *std::find_if(slots.begin(), slots.end(),
                             [](game::PenSlot* s) { return s->isEmpty; });
    };
    std::set<game::PenSlot*> visited;
    game::PenSlot* target = freeSlot();
    auto moveInto = [&](game::PenSlot* from, game::PenSlot* to) {
        game::Draggable* piece = from->innerDraggable.get();
        ASSERT_NE(piece, nullptr) << from->gameObject().name() << " holds no piece";
        run->drag(run->screenOf(piece->transform().position()),
                  run->screenOf(to->transform().position()));
        EXPECT_EQ(to->innerDraggable.get(), piece)
            << "dropped over " << to->gameObject().name() << " at " << to->transform().position().x
            << ", " << to->transform().position().y << ", the piece from "
            << from->gameObject().name() << " went elsewhere";
        EXPECT_FALSE(to->isEmpty);
        EXPECT_EQ(piece->prevSlot.get(), &to->transform());
        run->engine().runFrames(36);  // let it settle before the next press
    };
    for (size_t n = 0; n + 1 < slots.size(); ++n) {
        visited.insert(target);
        auto next = std::find_if(slots.begin(), slots.end(), [&](game::PenSlot* s) {
            return !visited.count(s) && s->innerDraggable;
        });
        ASSERT_NE(next, slots.end());
        moveInto(*next, target);
        if (HasFailure()) {
            return;
        }
        target = *next;
    }
    // The last slot emptied takes a piece too.
    moveInto(slots.front() == target ? slots[1] : slots.front(), target);
    EXPECT_EQ(game::GameManager::Instance->_gameState, game::GameState::NotStarted);
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelContent, ::testing::ValuesIn(allLevels()),
                         [](const ::testing::TestParamInfo<Pick>& info) {
                             return info.param.label;
                         });

}  // namespace
