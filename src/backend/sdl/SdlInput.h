#pragma once
// Turns SDL's mouse, touch and key events into the engine's touches and keys, so a desktop
// player plays exactly as on a phone: the left mouse button is finger 0, Shift + press adds a
// second finger that stays where it was pressed, and real touches get the lowest free ids.
// Positions are drawable pixels with the origin at the bottom-left.

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/math/Vec2.h"

namespace backend {

class SdlInput {
  public:
    static constexpr int kMouseFinger = 0;
    static constexpr int kShiftFinger = 1;

    // Window size in SDL's window units and the drawable size in pixels (they differ on HiDPI
    // screens).
    void setSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    // Feeds one event. When the debug panel consumed it (uiConsumed), nothing new begins in the
    // game, but fingers and keys the game already holds still move and end.
    void handle(const SDL_Event& event, engine::Input& input, bool uiConsumed = false);

    // Ends every finger and key, as when the window loses focus.
    void releaseAll(engine::Input& input);

    static engine::Key mapKey(SDL_Keycode key);

    bool mouseFingerDown() const { return mouseDown_; }
    int liveTouchCount() const { return static_cast<int>(fingers_.size()); }

  private:
    struct Finger {
        SDL_TouchID device;
        SDL_FingerID finger;
        int id;
        engine::Vec2 pos;
    };
    engine::Vec2 fromWindow(float x, float y) const;
    engine::Vec2 fromNormalized(float x, float y) const;
    int freeId(int preferred) const;
    bool idInUse(int id) const;
    Finger* findFinger(SDL_TouchID device, SDL_FingerID finger);

    int windowW_ = 1, windowH_ = 1, drawableW_ = 1, drawableH_ = 1;
    bool mouseDown_ = false;
    int mouseId_ = kMouseFinger;
    bool shiftFinger_ = false;
    int shiftId_ = kShiftFinger;
    engine::Vec2 shiftPos_;
    engine::Vec2 mousePos_;
    bool shiftHeld_ = false;
    std::vector<Finger> fingers_;
    std::vector<engine::Key> keysHeld_;
};

}  // namespace backend
