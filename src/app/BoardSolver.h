#pragma once
// Plans the moves that sort a board: every board slot must end with a piece of its colour and
// the holding slot empty, moving one piece at a time into the one free place. The plan takes
// each misplaced piece home once and opens a new chain through the holding slot only when the
// free place leaves nothing else to do, so it never needs more than N + (N - 1) / 2 moves for N
// pieces, and usually far fewer.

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
    };
    struct Move {
        int from;
        int to;
    };

    // Places in any order; the holding slot is the one whose want is -1. Empty when the board
    // is already sorted, or when it cannot be (colour counts that do not match).
    static std::vector<Move> plan(std::vector<Place> places);
    static bool solved(const std::vector<Place>& places);
};

}  // namespace app
