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
    // Whether a piece lying in one of the slots is still being animated (gliding into place).
    bool anyPieceMoving(const std::vector<game::PenSlot*>& slots);

  private:
    // Each place's object as last seen (compared, never followed), and the slot found on it.
    std::vector<const engine::GameObject*> objects_;
    std::vector<engine::Ref<game::PenSlot>> slots_;
    std::vector<game::PenSlot*> places_;
    std::vector<const void*> pieces_;
};

}  // namespace app
