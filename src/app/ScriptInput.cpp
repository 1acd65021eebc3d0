/*
 * Passes a script's touches and keys straight to the engine's input, keeping finger 0's state and
 * the number of extras held for later calls.
 */
#include "app/ScriptInput.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace app {

void ScriptInput::began(engine::Vec2 pos) {
    engine_.input().touchBegan(0, pos);
    down_ = true;
    pos_ = pos;
}

void ScriptInput::moved(engine::Vec2 pos) {
    engine_.input().touchMoved(0, pos);
    pos_ = pos;
}

void ScriptInput::ended(engine::Vec2 pos) {
    engine_.input().touchEnded(0, pos);
    down_ = false;
    pos_ = pos;
}

engine::Vec2 ScriptInput::extraPosition(int id) const {
    float w = static_cast<float>(engine_.screenWidth());
    float h = static_cast<float>(engine_.screenHeight());
    // Finger 1 rests at 12% of the height, finger 9 at 76%.
    return {w * 0.04f, h * (0.12f + 0.08f * static_cast<float>(id - 1))};
}

void ScriptInput::holdFingers(int count) {
    // Finger 0 is not an extra: count 3 gives 2, so fingers 1 and 2 are held; count 20 stops at 9.
    int wanted = std::clamp(count - 1, 0, kMaxFingers - 1);
    engine::Input& in = engine_.input();
    for (int id = extras_ + 1; id <= wanted; ++id) {
        in.touchBegan(id, extraPosition(id));
    }
    for (int id = extras_; id > wanted; --id) {
        in.touchEnded(id, extraPosition(id));
    }
    extras_ = wanted;
}

void ScriptInput::key(engine::Key key) {
    engine_.input().keyPress(key);
    engine_.input().keyRelease(key);
}

}  // namespace app
