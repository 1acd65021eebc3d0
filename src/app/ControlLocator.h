#pragma once
// Finds the UI button a scenario's tap names and the screen point a finger presses it at, with
// the reason when it cannot be pressed (missing, hidden, disabled, not interactable).

#include <string>
#include <string_view>

#include "engine/math/Vec2.h"

namespace engine {
class Button;
class Collider;
class UiSystem;
}  // namespace engine

namespace app {

class ControlLocator {
  public:
    // The first active button of that name and the screen centre of its tappable area.
    static engine::Button* locate(engine::UiSystem& ui, std::string_view name, engine::Vec2& at,
                                  std::string& why);
    // A 3D button: the first active object of that name with an enabled collider, and the
    // screen point over its middle, where a finger's ray meets that collider first and no screen
    // UI lies in front.
    static engine::Collider* locateBody(engine::UiSystem& ui, std::string_view name,
                                        engine::Vec2& at, std::string& why);
    // The name of the front element under a screen point, or "nothing".
    static std::string frontName(engine::UiSystem& ui, const engine::Vec2& at);
};

}  // namespace app
