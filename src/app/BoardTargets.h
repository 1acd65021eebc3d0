#pragma once
// Finds the slots a scenario's drag names ("3" for the board slot at that place in the board's
// slot list, "hold" for the holding slot) and where a finger must go on screen to pick up the
// piece lying in one or to drop over another.

#include <string>
#include <string_view>

#include "engine/math/Vec2.h"

namespace game {
class PenSlot;
}

namespace app {

class BoardTargets {
  public:
    struct Slot {
        game::PenSlot* slot = nullptr;
        std::string label;  // "slot 3" or "the holding slot", for messages
    };

    // False with the reason when there is no board or no such slot.
    static bool find(std::string_view ref, Slot& out, std::string& why);
    // The on-screen point of the piece lying in the slot; false when the slot is free or the
    // piece is not in front of the main camera.
    static bool piecePoint(const Slot& s, engine::Vec2& out, std::string& why);
    // The on-screen centre of the slot (of its drop box when it has one).
    static bool dropPoint(const Slot& s, engine::Vec2& out, std::string& why);
};

}  // namespace app
