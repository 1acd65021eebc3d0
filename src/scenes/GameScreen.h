#pragma once
// The in-level screen of both level scenes, laid out on a 1080 x 1920 reference canvas for a
// portrait phone: start overlay, level caption, diamond balance, settings drawer, home, the move
// budget, combo bar, hint and restart buttons, the tutorial hand, and the win and lose panels,
// every control wired to the screen controller.

#include <string>

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {
class GameManager;
class UIManager;
}  // namespace game

namespace scenes {

class GameScreen {
  public:
    // What the screen takes from content/resources/GameScreen.json.
    struct Settings {
        // The publisher's privacy-policy page, opened by the privacy button.
        std::string privacyPolicyUrl;
    };
    // Throws ContentError when the file is missing or a field has the wrong type.
    static Settings loadSettings();

    // The objects whose creation hooks must run first, made before anything else of the scene.
    struct Controllers {
        game::UIManager* ui = nullptr;
        game::GameManager* game = nullptr;
    };
    static Controllers createControllers(bool challenge);

    // What the level manager and the board builders point at.
    struct Parts {
        engine::Transform* tutorHand = nullptr;
        engine::GameObject* winText = nullptr;
        engine::GameObject* emoji = nullptr;
        engine::Image* unlockedItem = nullptr;
        // The combo meter's area, which the board keeps clear of even while the meter hides.
        engine::RectTransform* comboArea = nullptr;
    };
    // Lays out the screen under the controllers' canvas and wires their fields and controls.
    static Parts build(const Controllers& c, const Settings& settings);
};

}  // namespace scenes
