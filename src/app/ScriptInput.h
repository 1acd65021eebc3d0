#pragma once
// Fingers and keys of a scenario script, fed into the engine's input before the next frame the
// same way a backend feeds a person's: finger 0 is the script's own, fingers 1 and up are extra
// ones held down at fixed spots for multi-touch cases.

#include "engine/input/Key.h"
#include "engine/math/Vec2.h"

namespace engine {
class Engine;
}

namespace app {

class ScriptInput {
  public:
    static constexpr int kMaxFingers = 10;

    explicit ScriptInput(engine::Engine& engine) : engine_(engine) {}

    void began(engine::Vec2 pos);
    void moved(engine::Vec2 pos);
    void ended(engine::Vec2 pos);
    bool fingerDown() const { return down_; }
    engine::Vec2 fingerPosition() const { return pos_; }

    // Holds fingers 1 .. count-1 down in addition to finger 0 (count 0 or 1 lifts them all).
    void holdFingers(int count);
    int extraFingers() const { return extras_; }
    // Where extra finger id (1 and up) rests: down the left edge, clear of finger 0's work.
    engine::Vec2 extraPosition(int id) const;

    // A press and release within one frame.
    void key(engine::Key key);

  private:
    engine::Engine& engine_;
    bool down_ = false;
    engine::Vec2 pos_;
    int extras_ = 0;
};

}  // namespace app
