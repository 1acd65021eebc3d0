// The autoplay bot's planner: it must sort every shuffle within the worst-case move count.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "app/BoardSolver.h"

namespace {

using app::BoardSolver;
using Place = BoardSolver::Place;

// A board of the given slot colours with its pieces shuffled, the last slot free and one piece
// in the holding slot, as the builders deal them.
std::vector<Place> dealt(const std::vector<int>& slotColours, std::mt19937& rng) {
    std::vector<int> pieces = slotColours;
    std::shuffle(pieces.begin(), pieces.end(), rng);
    std::vector<Place> board;
    for (size_t i = 0; i < slotColours.size(); ++i) {
        Place p;
        p.want = slotColours[i];
        if (i + 1 < slotColours.size()) {
            p.piece = pieces[i];
        }
        board.push_back(p);
    }
    board.push_back(Place{-1, pieces.back()});
    return board;
}

std::vector<Place> playOut(std::vector<Place> board, const std::vector<BoardSolver::Move>& moves) {
    for (auto m : moves) {
        EXPECT_FALSE(board[static_cast<size_t>(m.to)].piece) << "a move into a taken place";
        EXPECT_TRUE(board[static_cast<size_t>(m.from)].piece) << "a move from an empty place";
        board[static_cast<size_t>(m.to)].piece = board[static_cast<size_t>(m.from)].piece;
        board[static_cast<size_t>(m.from)].piece.reset();
    }
    return board;
}

std::vector<int> pyramidColours(int depth) {
    std::vector<int> c;
    for (int r = 0; r < depth; ++r) {
        c.insert(c.end(), static_cast<size_t>(depth - r), r);
    }
    return c;
}

TEST(BoardSolverTest, EveryShuffleIsSortedWithinTheWorstCase) {
    std::mt19937 rng(7);
    std::vector<std::vector<int>> boards;
    for (int d = 2; d <= 12; ++d) {
        boards.push_back(pyramidColours(d));
    }
    boards.push_back(std::vector<int>(100, 0));
    for (int i = 0; i < 100; ++i) {
        boards.back()[static_cast<size_t>(i)] = i / 10;  // a square board of ten rows
    }
    boards.push_back({0, 1, 0, 1, 0, 1, 0, 1, 2, 2});
    for (const auto& colours : boards) {
        const int n = static_cast<int>(colours.size());
        for (int round = 0; round < 200; ++round) {
            std::vector<Place> board = dealt(colours, rng);
            auto moves = BoardSolver::plan(board);
            ASSERT_TRUE(BoardSolver::solved(playOut(board, moves))) << "board of " << n;
            EXPECT_LE(static_cast<int>(moves.size()), n + (n - 1) / 2) << "board of " << n;
        }
    }
}

TEST(BoardSolverTest, ChainsThroughTheFreePlaceBeforeGoingAside) {
    struct Case {
        const char* what;
        std::vector<Place> board;
        size_t moves;
    };
    const Case cases[] = {
        // One chain from the free place back to the holding slot: one move per piece.
        {"one chain", {{0, 1}, {0, 1}, {1, 0}, {1, std::nullopt}, {-1, 0}}, 4},
        // A swapped pair away from the free place needs one extra move through the holding slot.
        {"a swapped pair", {{0, 1}, {1, 0}, {2, 2}, {2, std::nullopt}, {-1, 2}}, 4},
    };
    for (const Case& c : cases) {
        auto moves = BoardSolver::plan(c.board);
        EXPECT_TRUE(BoardSolver::solved(playOut(c.board, moves))) << c.what;
        EXPECT_EQ(moves.size(), c.moves) << c.what;
    }
}

TEST(BoardSolverTest, NothingToDoOrNothingPossible) {
    EXPECT_TRUE(BoardSolver::plan({{0, 0}, {1, 1}, {-1, std::nullopt}}).empty());
    EXPECT_TRUE(BoardSolver::plan({{0, 0}, {1, 0}, {-1, std::nullopt}}).empty())
        << "two reds for one red slot cannot be sorted";
    EXPECT_TRUE(BoardSolver::plan({{0, 1}, {1, 0}, {-1, 1}}).empty()) << "no free place";
}

// The planner's move is always the first of a plan made afresh for the board in front of it,
// whether the board went as planned, stayed as it was (a drag that did not land), or changed
// in some other way.
TEST(BoardSolverTest, ThePlannersMoveIsTheFirstOfAFreshPlanWhateverTheBoardDid) {
    std::mt19937 rng(12345);
    const std::vector<std::vector<int>> colours = {pyramidColours(3), pyramidColours(5),
                                                   pyramidColours(8)};
    for (const auto& c : colours) {
        for (int deal = 0; deal < 20; ++deal) {
            std::vector<Place> board = dealt(c, rng);
            BoardSolver::Planner planner;
            for (int turn = 0; turn < 400; ++turn) {
                const std::vector<BoardSolver::Move> fresh = BoardSolver::plan(board);
                const std::optional<BoardSolver::Move> next = planner.next(board);
                ASSERT_EQ(next.has_value(), !fresh.empty()) << "turn " << turn;
                if (!next) {
                    break;
                }
                ASSERT_EQ(*next, fresh.front()) << "turn " << turn;
                switch (rng() % 6) {
                    case 0:  // the drag did not land
                        break;
                    case 1: {  // something else swapped two pieces on the board
                        size_t a = rng() % board.size(), b = rng() % board.size();
                        std::swap(board[a].piece, board[b].piece);
                        break;
                    }
                    default:
                        board = playOut(board, {*next});
                }
            }
            EXPECT_TRUE(BoardSolver::solved(board)) << "each deal is played out to the end";
        }
    }
    BoardSolver::Planner planner;
    EXPECT_FALSE(planner.next({{0, 0}, {1, 1}, {-1, std::nullopt}})) << "already sorted";
    EXPECT_FALSE(planner.next({{0, 1}, {1, 0}, {-1, 1}})) << "no free place";
}

}  // namespace
