#pragma once
// Plans the moves that sort a board: every board slot must end with a piece of its colour and
// the holding slot empty, moving one piece at a time into the one free place. The plan takes
// each misplaced piece home once and opens a new chain through the holding slot only when the
// free place leaves nothing else to do, so it never needs more than N + (N - 1) / 2 moves for N
// pieces, and usually far fewer.

#include <cstddef>
#include <optional>
#include <vector>

namespace app {

class BoardSolver {
  public:
    // One place on the board: the colour it wants (an index; the holding slot wants nothing)
    // and the colour of the piece in it, or none when it is the free place.
    struct Place {
        int want = -1;  // -1 for the holding slot
        std::optional<int> piece;
        bool operator==(const Place&) const = default;
    };
    struct Move {
        int from;
        int to;
        bool operator==(const Move&) const = default;
    };

    // Hands out a plan's moves one by one while the board goes as planned. The plan's choices
    // depend only on the board, so the plan made for the board after a move is the rest of the
    // one made before it: it is made again only when the board is not the one that rest is for
    // (a drag that did not land, a board dealt anew).
    class Planner {
      public:
        // The first move of plan(board), or none where that plan is empty.
        std::optional<Move> next(const std::vector<Place>& board);

      private:
        std::vector<Move> moves_;
        size_t done_ = 0;             // moves of moves_ handed out
        std::vector<Place> after_;  // the board the rest of moves_ is for
    };

    // Places in any order; the holding slot is the one whose want is -1. Empty when the board
    // is already sorted, or when it cannot be (colour counts that do not match).
    static std::vector<Move> plan(std::vector<Place> places);
    static bool solved(const std::vector<Place>& places);
};

}  // namespace app
