#pragma once
// The small vocabulary the screens are built with: elements hung from an anchor of their parent,
// bold labels, images that are decoration until they become a control's face, and controls.

#include <functional>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/ui/TextAlign.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {
class AudioManager;
}

namespace scenes {

class UiKit {
  public:
    // An element hung from an anchor point of its parent, its pivot placed at an offset from it.
    static engine::RectTransform& place(engine::GameObject& o, engine::Vec2 anchor,
                                        engine::Vec2 pivot, engine::Vec2 at, engine::Vec2 size);
    static engine::GameObject* node(const std::string& name, engine::Transform& parent,
                                    engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 at,
                                    engine::Vec2 size);
    // Bold, centred on its offset, and never in the way of a tap.
    static engine::Text* label(const std::string& name, engine::Transform& parent,
                               engine::Vec2 anchor, engine::Vec2 at, engine::Vec2 size, float font,
                               const std::string& text, const engine::Color& color,
                               engine::TextAlign align);
    // Decoration: only the faces of controls and the panels' backdrops stop taps, so a bar or an
    // icon never swallows a press meant for the board or a button beneath.
    static engine::Image* image(const std::string& name, engine::Transform& parent,
                                engine::Vec2 anchor, engine::Vec2 at, engine::Vec2 size,
                                const std::string& sprite, const engine::Color& color,
                                bool keepAspect);
    // Makes an image the face of a control that clicks and runs fn when tapped.
    static engine::Button* makeButton(engine::Image& face, std::function<void()> fn);
    // The scene's sound player with every clip of the game, in AudioManager's order.
    static game::AudioManager* addSoundPlayer();
};

}  // namespace scenes
