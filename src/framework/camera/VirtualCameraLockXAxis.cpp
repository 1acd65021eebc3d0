/*
 * Overrides one coordinate of the camera state as the rig's stages run.
 */
#include "framework/camera/VirtualCameraLockXAxis.h"

namespace framework {

void VirtualCameraLockXAxis::postPipelineStage(platform::vcam::VirtualCamera&,
                                               platform::vcam::Stage stage,
                                               platform::vcam::CameraState& state, float) {
    // The hook is told which stage it is called for; acting on Body alone leaves the state
    // untouched in the others.
    if (stage == platform::vcam::Stage::Body) {
        state.rawPosition.x = m_XPosition;
    }
}

}  // namespace framework
