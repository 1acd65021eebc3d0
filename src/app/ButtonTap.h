#pragma once
// Presses a named UI button (screen or world-space canvas) with finger 0 for one frame and lifts
// it the next, so the game's own UI routing decides the click; a name that is no UI button names a
// 3D button (an object with a collider), pressed the same way where a finger's ray meets it.
// Shared by the scenario runner's tap and the autoplay bot.

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class UiSystem;
}

namespace app {

class ScriptInput;

class ButtonTap {
  public:
    // Frames a tap takes.
    static constexpr int kFrames = 2;

    // Runs frames through step. False with the reason when the button is missing, hidden,
    // disabled, not interactable or covered (no frame runs unless the press was tried), or when
    // the finger is already down.
    static bool perform(engine::UiSystem& ui, ScriptInput& input, std::string_view name,
                        const std::function<void(int frames)>& step, std::string& why);
};

}  // namespace app
