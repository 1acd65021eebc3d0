#pragma once
// Base of the rig's add-ons: a component beside a virtual camera that the camera calls after
// each stage of its update, so it can amend the state the stage left.

#include "engine/core/Component.h"
#include "platform/vcam/CameraState.h"

namespace platform::vcam {

class VirtualCamera;

class CameraExtension : public engine::Component {
  public:
    // Called in stage order on every update of the camera beside it, while enabled.
    virtual void postPipelineStage(VirtualCamera& camera, Stage stage, CameraState& state,
                                   float deltaTime) = 0;
};

}  // namespace platform::vcam
