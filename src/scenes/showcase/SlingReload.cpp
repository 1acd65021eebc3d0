/*
 * Returns the ball to the sling on a press or after a deep fall, and counts a shot at each pointer
 * release.
 */
#include "scenes/showcase/SlingReload.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "framework/trajectory/Ball.h"

namespace scenes {

void SlingReload::onFrame() {
    framework::Ball* b = ball.get();
    if (!b) {
        return;
    }
    // A sling at y 1 loses the ball below -11.
    const bool lost = b->pos().y < sling.y - lostBelow;
    if (engine::Input::pointerDown() || lost) {
        b->DesactivateRb();
        b->transform().setPosition(sling);
    }
    if (engine::Input::pointerUp()) {
        ++shots;
    }
}

}  // namespace scenes
