#pragma once
// The parts the level screen's and the menu's settings areas share: the icons of the two
// switches and the "open" animation that rolls the area out from under the gear.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace scenes {

class SettingsDrawer {
  public:
    static constexpr float kWidth = 600, kRow = 120, kGap = 18, kPad = 22;
    // The area's left edge sits this far from the screen's.
    static constexpr float kLeft = 20;

    struct Row {
        std::string name, caption, icon;
        std::function<void()> action;
        // A switch shows ON or OFF at its right end.
        bool isSwitch = false;
    };
    static float height(size_t rows) {
        return kPad * 2 + kRow * static_cast<float>(rows) + kGap * static_cast<float>(rows - 1);
    }
    // One tappable row per entry, top down, each with its icon and caption (and a switch's
    // state); the icons come back in row order. An empty icon name draws the colour-blind
    // help's mark: symbols, not a colour.
    static std::vector<engine::Image*> addRows(engine::GameObject& area,
                                               const std::vector<Row>& rows);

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
