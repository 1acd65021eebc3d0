/*
 * Moves the hand to the pointer each frame, keeping its depth, and tweens its scale and tilt on
 * press and release.
 */
#include "framework/utility/TutorialHand.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"

namespace framework {

void TutorialHand::onFrame() {
    engine::Transform& t = transform();
    engine::Vec2 p = engine::Input::pointerPosition();
    t.setPosition(engine::Vec3(p.x, p.y, t.position().z));
    if (engine::Input::pointerDown()) {
        // Relative to the current scale (1 goes to 0.8), while release returns to exactly 1, so
        // repeated presses leave no drift.
        engine::Tweens::scale(t, t.localScale() * 0.8f, 0.1f);
        engine::Tweens::rotate(t, engine::Vec3(0, 0, 30), 0.1f);
    }
    if (engine::Input::pointerUp()) {
        engine::Tweens::scale(t, engine::Vec3(1, 1, 1), 0.1f);
        engine::Tweens::rotate(t, engine::Vec3(0, 0, 0), 0.1f);
    }
}

}  // namespace framework
