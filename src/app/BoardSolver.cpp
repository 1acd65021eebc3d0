#include "app/BoardSolver.h"

#include <map>

namespace app {

namespace {

bool home(const BoardSolver::Place& p) {
    return p.piece && *p.piece == p.want;
}

}  // namespace

bool BoardSolver::solved(const std::vector<Place>& places) {
    for (const Place& p : places) {
        if (p.want < 0 ? p.piece.has_value() : !home(p)) {
            return false;
        }
    }
    return true;
}

std::vector<BoardSolver::Move> BoardSolver::plan(std::vector<Place> places) {
    std::vector<Move> moves;
    int hold = -1, free = -1;
    std::map<int, int> balance;
    for (int i = 0; i < static_cast<int>(places.size()); ++i) {
        const Place& p = places[static_cast<size_t>(i)];
        if (p.want < 0) {
            hold = i;
        } else {
            ++balance[p.want];
        }
        if (p.piece) {
            --balance[*p.piece];
        } else {
            if (free >= 0) {
                return {};
            }
            free = i;
        }
    }
    for (const auto& [colour, n] : balance) {
        if (n != 0) {
            return {};
        }
    }
    if (hold < 0 || free < 0) {
        return {};
    }
    auto at = [&places](int i) -> Place& { return places[static_cast<size_t>(i)]; };
    // Each move takes one misplaced piece home, so a sortable board needs at most two moves per
    // place; the cap only guards against a planning fault looping forever.
    const size_t cap = places.size() * 2 + 2;
    while (!solved(places) && moves.size() < cap) {
        int from = -1;
        if (free == hold) {
            // A new chain: any misplaced piece goes aside.
            for (int i = 0; i < static_cast<int>(places.size()) && from < 0; ++i) {
                if (i != hold && at(i).piece && !home(at(i))) {
                    from = i;
                }
            }
        } else {
            int want = at(free).want;
            // A misplaced piece of the wanted colour, from the board if there is one, so the
            // chain goes on; one whose own slot can be filled from the board again is best.
            int fallback = -1;
            for (int i = 0; i < static_cast<int>(places.size()); ++i) {
                const Place& p = at(i);
                if (i == hold || !p.piece || *p.piece != want || home(p)) {
                    continue;
                }
                bool continues = false;
                for (int j = 0; j < static_cast<int>(places.size()) && !continues; ++j) {
                    const Place& q = at(j);
                    continues = j != hold && j != i && q.piece && *q.piece == p.want && !home(q);
                }
                if (continues) {
                    from = i;
                    break;
                }
                if (fallback < 0) {
                    fallback = i;
                }
            }
            if (from < 0) {
                from = fallback;
            }
            if (from < 0 && at(hold).piece && *at(hold).piece == want) {
                from = hold;
            }
        }
        if (from < 0) {
            return {};
        }
        moves.push_back({from, free});
        at(free).piece = at(from).piece;
        at(from).piece.reset();
        free = from;
    }
    return solved(places) ? moves : std::vector<Move>{};
}

std::optional<BoardSolver::Move> BoardSolver::Planner::next(const std::vector<Place>& board) {
    if (done_ >= moves_.size() || board != after_) {
        moves_ = plan(board);
        done_ = 0;
        after_ = board;
    }
    if (done_ >= moves_.size()) {
        return std::nullopt;
    }
    const Move m = moves_[done_++];
    Place& from = after_[static_cast<size_t>(m.from)];
    after_[static_cast<size_t>(m.to)].piece = from.piece;
    from.piece.reset();
    return m;
}

}  // namespace app
