#pragma once
// A rig extension that holds a virtual camera at one world x: after the body stage places the
// camera, its raw x is replaced; height, depth and the later stages are left alone.

#include "engine/core/Component.h"
#include "platform/vcam/CameraExtension.h"

namespace framework {

class VirtualCameraLockXAxis
    : public engine::ComponentOf<VirtualCameraLockXAxis, platform::vcam::CameraExtension> {
  public:
    float m_XPosition = 0.0f;

    void postPipelineStage(platform::vcam::VirtualCamera& camera, platform::vcam::Stage stage,
                           platform::vcam::CameraState& state, float deltaTime) override;
};

}  // namespace framework
