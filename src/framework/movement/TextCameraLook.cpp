#include "framework/movement/TextCameraLook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"

namespace framework {

void TextCameraLook::onFirstFrame() {
    if (engine::Camera* main = engine::Camera::main()) {
        camera = &main->transform();
    }
}

void TextCameraLook::onFrame() {
    if (!camera) {
        return;
    }
    // Facing away from the camera is what shows a label's readable side to it.
    const engine::Quat look =
        engine::Quat::lookRotation(transform().position() - camera->position());
    transform().setRotation(
        engine::Quat::slerp(transform().rotation(), look,
                            engine::MathUtil::clamp(engine::Time::delta() * damping, 0.0f, 1.0f)));
}

}  // namespace framework
