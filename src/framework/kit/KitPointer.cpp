/*
 * Reads the pointer for the kit: its position unprojected through a given camera, and whether the
 * UI owns the press, which is false without a UI module.
 */
#include "framework/kit/KitPointer.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"

namespace framework {

engine::Vec3 KitPointer::worldPoint(const engine::Camera& camera) {
    const engine::Vec2 p = engine::Input::pointerPosition();
    return camera.screenToWorldPoint(engine::Vec3(p.x, p.y, 0.0f - 1.0f));
}

bool KitPointer::onControl() {
    auto* ui = engine::Engine::get().findModule<engine::UiSystem>();
    return ui && ui->pressStartedOnUi();
}

}  // namespace framework
