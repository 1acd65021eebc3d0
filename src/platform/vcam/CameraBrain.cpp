/*
 * Moves one engine camera to the pose and lens of the highest-priority virtual camera, late in the
 * frame. manualUpdate picks the camera, updates it and blends from the last output if the choice
 * changed, then apply writes the result. The last output is kept between frames as the starting
 * point of the next blend.
 */
#include "platform/vcam/CameraBrain.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "platform/vcam/VirtualCamera.h"

namespace platform::vcam {

void CameraBrain::onCreate() {
    camera_ = getComponent<engine::Camera>();
}

void CameraBrain::onLateFrame() {
    manualUpdate(ignoreTimeScale ? engine::Time::unscaledDelta() : engine::Time::delta());
}

float CameraBrain::blendProgress() const {
    return blendLeft_ > 0.0f && blendTotal_ > 0.0f ? 1.0f - blendLeft_ / blendTotal_ : 1.0f;
}

void CameraBrain::manualUpdate(float deltaTime) {
    if (!camera_) {
        camera_ = getComponent<engine::Camera>();
    }
    const float aspect = camera_ ? camera_->aspect() : 1.0f;
    for (VirtualCamera* c : VirtualCamera::all()) {
        c->lens.aspect = aspect;
    }

    VirtualCamera* next = VirtualCamera::highestPriority();
    if (next != live_.get()) {
        if (hasOutput_ && next && blendTime > 0.0f) {
            // Starts from what was last shown, even mid-blend, so a change of camera causes no
            // jump; the very first camera cuts in.
            from_ = output_;
            blendTotal_ = blendLeft_ = blendTime;
        } else {
            blendLeft_ = 0.0f;
        }
        live_ = next;
    }
    // The last view stays in place, and with a blend time set a camera appearing later blends from
    // it.
    if (!next) {
        return;
    }
    next->updateState(deltaTime);
    if (blendLeft_ > 0.0f) {
        // Counted down first: a 1 s blend and a 0.25 s frame give progress 0.25. The clamp makes
        // an overlong frame end at exactly 1.
        blendLeft_ = engine::MathUtil::clamp(blendLeft_ - deltaTime, 0.0f, blendTotal_);
        const float t = engine::MathUtil::smoothStep(0.0f, 1.0f, blendProgress());
        output_ = CameraState::blend(from_, next->state(), t);
    } else {
        output_ = next->state();
    }
    hasOutput_ = true;
    apply();
}

void CameraBrain::apply() {
    transform().setPositionAndRotation(output_.finalPosition(), output_.finalOrientation());
    if (engine::Camera* cam = camera_.get()) {
        cam->fieldOfView = output_.lens.fieldOfView;
        cam->orthographicSize = output_.lens.orthographicSize;
        cam->orthographic = output_.lens.orthographic;
        cam->nearClip = output_.lens.nearClip;
        cam->farClip = output_.lens.farClip;
    }
}

}  // namespace platform::vcam
