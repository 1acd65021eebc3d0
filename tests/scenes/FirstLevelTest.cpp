// The very first level a new player sees teaches by example: following the tutorial hand, and
// nothing else, solves it.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "LevelHarness.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/RectTransform.h"
#include "game/level/GameManager.h"
#include "game/screen/UIManager.h"

namespace {

using scenes_test::LevelRun;
using scenes_test::Pick;

engine::Vec2 handAt(LevelRun& run) {
    return run.board()->tutorHand->position().xy();
}

bool overPiece(LevelRun& run, engine::Vec2 at) {
    engine::Transform* hit = run.firstHit(at);
    return hit && hit->gameObject().tag() == std::string(game::Draggable::kPieceTag);
}

// The two ends of the path the hand keeps sweeping back and forth (the two points of it furthest
// apart), the end over a piece first.
std::pair<engine::Vec2, engine::Vec2> handPath(LevelRun& run) {
    std::vector<engine::Vec2> seen;
    for (int i = 0; i < 150; ++i) {
        run.engine().frame();
        seen.push_back(handAt(run));
    }
    std::pair<engine::Vec2, engine::Vec2> ends{seen.front(), seen.front()};
    for (const engine::Vec2& a : seen) {
        for (const engine::Vec2& b : seen) {
            if ((b - a).length() > (ends.second - ends.first).length()) {
                ends = {a, b};
            }
        }
    }
    if (overPiece(run, ends.second)) {
        std::swap(ends.first, ends.second);
    }
    return ends;
}

TEST(FirstLevel, IsSolvedByTheTwoMovesTheHandShows) {
    Pick fresh;
    fresh.fresh = true;
    LevelRun run(fresh);
    game::PyramidGenerator* board = run.board();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->isTutorial);
    EXPECT_EQ(board->puzzleType, game::PuzzleType::PYRAMID);
    EXPECT_EQ(board->pyramidDepth, 2);
    ASSERT_TRUE(board->tutorHand && board->tutorHand->gameObject().activeInHierarchy());

    // The start overlay takes the first tap, wherever it lands.
    game::UIManager* ui = game::UIManager::Instance.get();
    ASSERT_NE(ui, nullptr);
    run.input().press(engine::Vec2(540, 200));
    run.engine().frame();
    run.input().release(engine::Vec2(540, 200));
    run.engine().runFrames(2);
    game::GameManager* gm = game::GameManager::Instance.get();
    ASSERT_EQ(gm->_gameState, game::GameState::Started);

    for (int move = 1; move <= 2; ++move) {
        SCOPED_TRACE(move);
        auto [from, to] = handPath(run);
        // The hand starts on a piece and sweeps to a free slot at least a slot's width away.
        ASSERT_GT((to - from).length(), 100.0f);
        ASSERT_TRUE(overPiece(run, from));
        ASSERT_FALSE(overPiece(run, to));
        EXPECT_NE(gm->_gameState, game::GameState::Win);
        run.drag(from, to);
        run.engine().runFrames(40);
        EXPECT_EQ(gm->MoveCounter, move);
    }
    EXPECT_EQ(gm->_gameState, game::GameState::Win);
    EXPECT_FALSE(board->tutorHand->gameObject().activeSelf());
    EXPECT_EQ(engine::PrefStore::current().getInt("isTutorial", 1), 0);
}

}  // namespace
