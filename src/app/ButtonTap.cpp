/*
 * Performs one tap as a fixed sequence of press, frame, lift, frame, at a point that
 * ControlLocator supplies.
 */
#include "app/ButtonTap.h"

#include <cmath>

#include "app/ControlLocator.h"
#include "app/ScriptInput.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

namespace app {

bool ButtonTap::perform(engine::UiSystem& ui, ScriptInput& input, std::string_view name,
                        const std::function<void(int)>& step, std::string& why) {
    if (input.fingerDown()) {
        why = "finger 0 is still down (touch ended first)";
        return false;
    }
    engine::Vec2 at;
    if (!ui.findControl(name, true)) {
        // Not a screen control: a 3D button, pressed where a finger's ray meets it first.
        if (!ControlLocator::locateBody(ui, name, at, why)) {
            return false;
        }
        input.began(at);
        step(1);
        input.ended(at);
        step(1);
        return true;
    }
    engine::Ref<engine::Button> button = ControlLocator::locate(ui, name, at, why);
    if (!button) {
        return false;
    }
    input.began(at);
    step(1);
    // The frame just run may have destroyed the button, so the reference is tested again before it
    // is compared with what the UI holds pressed.
    if (!button || ui.pressed() != button.get()) {
        // Asked before the lift, because the frame after it may change what is in front.
        std::string front = ControlLocator::frontName(ui, at);
        // The finger is lifted on this path too; left down, it would make the next tap fail at the
        // first check.
        input.ended(at);
        step(1);
        why = "button '" + std::string(name) + "' did not take the press at (" +
              std::to_string(std::lround(at.x)) + ", " + std::to_string(std::lround(at.y)) +
              ") (in front there: " + front + ")";
        return false;
    }
    input.ended(at);
    step(1);
    return true;
}

}  // namespace app
