#pragma once
// The rig's noise stage: a smooth, never-repeating wobble of a virtual camera's position and
// turn, scaled by an amplitude gain (0 is still) and sped up by a frequency gain.

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"
#include "platform/vcam/CameraState.h"

namespace platform::vcam {

class CameraNoise : public engine::ComponentOf<CameraNoise> {
  public:
    float amplitudeGain = 1.0f;
    float frequencyGain = 1.0f;
    // Wobble at gain 1: world units along the camera's own axes, and degrees about them.
    engine::Vec3 positionAmplitude{0.04f, 0.04f, 0.0f};
    engine::Vec3 rotationAmplitude{0.25f, 0.25f, 0.15f};
    // Base rate of the wobble in cycles per second at frequency gain 1.
    float frequency = 9.0f;

    // Adds the wobble of the noise clock after deltaTime more seconds to the state's correction.
    void apply(CameraState& state, float deltaTime);
    float clock() const { return clock_; }

  protected:
    void onCreate() override;

  private:
    float clock_ = 0.0f;
    // Per-axis phases so the six axes do not move in step.
    float phase_[6] = {};
};

}  // namespace platform::vcam
