#pragma once
// Sits beside an engine camera and makes it show the rig: every late frame it updates the live
// virtual camera and copies its pose and lens onto the engine camera, easing from the previous
// picture over blendTime seconds whenever another virtual camera goes live.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/vcam/CameraState.h"

namespace engine {
class Camera;
}

namespace platform::vcam {

class VirtualCamera;

class CameraBrain : public engine::ComponentOf<CameraBrain> {
  public:
    // Seconds of the ease-in-out cut between two live cameras; 0 cuts at once.
    float blendTime = 1.0f;
    // Use unscaled time, so a paused game still moves its camera.
    bool ignoreTimeScale = false;

    VirtualCamera* liveCamera() const { return live_.get(); }
    bool isBlending() const { return blendLeft_ > 0.0f; }
    // Share of the blend done, 1 when none is running.
    float blendProgress() const;
    // What the engine camera shows since the last update.
    const CameraState& output() const { return output_; }

    // One update as the late hook does it; tests and tools may call it between frames.
    void manualUpdate(float deltaTime);

  protected:
    void onCreate() override;
    void onLateFrame() override;

  private:
    void apply();

    engine::Ref<engine::Camera> camera_;
    engine::Ref<VirtualCamera> live_;
    CameraState output_;
    // The picture a blend starts from, frozen when the new camera goes live.
    CameraState from_;
    float blendLeft_ = 0.0f;
    float blendTotal_ = 0.0f;
    bool hasOutput_ = false;
};

}  // namespace platform::vcam
