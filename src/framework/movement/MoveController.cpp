/*
 * On each press, stores the offset from the pointer's world point, taken through the main camera,
 * to this object's position; without a main camera the previous offset stays.
 */
#include "framework/movement/MoveController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace framework {

void MoveController::onFrame() {
    if (!engine::Input::pointerDown()) {
        return;
    }
    if (engine::Camera* main = engine::Camera::main()) {
        // The pointer is delivered at depth 0.
        const engine::Vec2 p = engine::Input::pointerPosition();
        clickOffset = transform().position() - main->screenToWorldPoint(engine::Vec3(p.x, p.y, 0));
    }
}

}  // namespace framework
