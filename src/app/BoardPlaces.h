#pragma once
// The bot's view of the board's places, asked for every frame while it waits: the slots in the
// board's order, then the holding slot. Each place's slot is looked up once and kept while the
// board's lists hold the same living objects.

#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {
class PenSlot;
class PyramidGenerator;
}  // namespace game

namespace app {

class BoardPlaces {
  public:
    // The places of gen; null where one is missing. Valid until the next call.
    const std::vector<game::PenSlot*>& of(const game::PyramidGenerator& gen);
    // Whether a piece lying in one of gen's places is still being animated (gliding into place).
    bool anyPieceMoving(const game::PyramidGenerator& gen);

  private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    // The slot at place i, looked up again only when the place's object changed; i must be
    // within the lists, which are at least as long as the board's.
    game::PenSlot* slotAt(const game::PyramidGenerator& gen, size_t i);

    // Each place's object as last seen (compared, never followed), and the slot found on it.
    std::vector<const engine::GameObject*> objects_;
    std::vector<engine::Ref<game::PenSlot>> slots_;
    std::vector<game::PenSlot*> places_;
    // The place whose piece was last found moving.
    size_t moving_ = kNone;
};

}  // namespace app
