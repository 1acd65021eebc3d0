#pragma once
// The in-level screen of both level scenes, laid out on a 1080 x 1920 reference canvas for a
// portrait phone: level caption, diamond balance, move budget bar, combo bar, hint button, the
// tutorial hand and the (for now empty) win and lose panels.

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace game {
class GameManager;
class UIManager;
}  // namespace game

namespace scenes {

class GameScreen {
  public:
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
    };
    // Lays out the screen under the controllers' canvas and wires their fields.
    static Parts build(const Controllers& c);
};

}  // namespace scenes
