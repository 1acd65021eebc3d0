/*
 * Runs the body forward on each fixed step and steers it per frame from the anchors taken at the
 * press. The run checks no input or level state; only steering stops over a control or after the
 * level has ended.
 */
#include "framework/movement/RunnerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "framework/kit/KitPointer.h"
#include "framework/kit/KitSmoothing.h"
#include "framework/kit/LevelPlay.h"
#include "platform/Haptics.h"

namespace framework {

using engine::Input;
using engine::Vec3;

void RunnerController::onFixedStep() {
    rb->velocity = KitSmoothing::toward(rb->velocity, Vec3(0, 0, movementSpeed * 0.8f));
}

void RunnerController::onFrame() {
    if (KitPointer::onControl() || LevelPlay::ended()) {
        return;
    }
    if (Input::pointerDown()) {
        LevelPlay::startIfWaiting();
        firstTouchPos = KitPointer::worldPoint(*fixedCamera);
        firstPlayerPos = transform().localPosition();
        platform::Haptics::play(platform::HapticPattern::Selection);
    } else if (Input::pointerHeld()) {
        const Vec3 w = KitPointer::worldPoint(*fixedCamera);
        // With slidingSpeed 15 and a start at x 0, a drag of 0.1 gives -1.5, while 0.2 gives -3
        // and is held at -2.2.
        const float x =
            engine::MathUtil::clamp(firstPlayerPos.x - (w.x - firstTouchPos.x) * slidingSpeed,
                                    -kLaneHalfWidth, kLaneHalfWidth);
        // Only x gets a new target; y and z stay with the physics.
        const Vec3 p = rb->position();
        rb->setPosition(KitSmoothing::toward(p, Vec3(x, p.y, p.z)));
    } else if (Input::pointerUp()) {
        platform::Haptics::play(platform::HapticPattern::LightImpact);
    }
}

}  // namespace framework
