#pragma once
// The parts the level screen's and the menu's settings areas share: the icons of the two
// switches and the "open" animation that rolls the area out from under the gear.

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace scenes {

class SettingsDrawer {
  public:
    // Animator with the boolean "open": rolls the area out and back on unscaled time. The area
    // starts rolled up and hidden, so the first frame it shows does not flash it full.
    static engine::Animator& animate(engine::GameObject& area);

    // The switch icons and their on and off pictures, on either screen's controller.
    template <class Screen>
    static void useIcons(Screen& ui, engine::Image* hapticIcon, engine::Image* soundIcon) {
        ui.hapticIcon = hapticIcon;
        ui.soundIcon = soundIcon;
        ui.hapticOn = "vibrationOn";
        ui.hapticOff = "vibrationOff";
        ui.soundOn = "soundOn";
        ui.soundOff = "soundOff";
    }
};

}  // namespace scenes
