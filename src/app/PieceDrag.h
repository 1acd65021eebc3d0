#pragma once
// Moves a piece from one board slot to another with finger 0 alone, as a person would: press on
// the piece, slide in even steps to the target slot, lift, and let the drop settle. Shared by the
// scenario runner's drag and the autoplay bot, so both play through exactly the same touches.

#include <functional>
#include <string>
#include <string_view>

namespace app {

class ScriptInput;

class PieceDrag {
  public:
    // Steps of a drag between picking a piece up and letting go, one per frame.
    static constexpr int kSteps = 8;
    // Frames after letting go, so the drop resolves.
    static constexpr int kSettleFrames = 2;
    // Frames a whole drag takes: the press, the steps, the lift and the settling.
    static constexpr int kFrames = 1 + kSteps + 1 + kSettleFrames;

    // Runs frames through step. from and to name slots as the scenario's drag does ("3",
    // "hold"). False with the reason when a slot is missing, from is empty, to is occupied, a
    // point is off screen, the finger is already down, or the piece did not pick up (the finger
    // is lifted again then). Where the piece lands is up to the game.
    static bool perform(ScriptInput& input, std::string_view from, std::string_view to,
                        const std::function<void(int frames)>& step, std::string& why);
};

}  // namespace app
