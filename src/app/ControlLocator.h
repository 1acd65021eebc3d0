#pragma once
// Finds the UI button a scenario's tap names and the screen point a finger presses it at, with
// the reason when it cannot be pressed (missing, hidden, disabled, not interactable).

#include <string>
#include <string_view>

#include "engine/math/Vec2.h"

namespace engine {
class Button;
class UiSystem;
}  // namespace engine

namespace app {

class ControlLocator {
  public:
    // The first active button of that name and the screen centre of its tappable area.
    static engine::Button* locate(engine::UiSystem& ui, std::string_view name, engine::Vec2& at,
                                  std::string& why);
    // The name of the front element under a screen point, or "nothing".
    static std::string frontName(engine::UiSystem& ui, const engine::Vec2& at);
};

}  // namespace app
