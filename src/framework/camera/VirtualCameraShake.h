#pragma once
// A decaying shake of the virtual camera beside it, through the camera's noise stage: the
// amplitude starts at the given intensity and fades linearly to 0.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace platform::vcam {
class CameraNoise;
class VirtualCamera;
}  // namespace platform::vcam

namespace framework {

class VirtualCameraShake : public engine::ComponentOf<VirtualCameraShake> {
  public:
    engine::Ref<platform::vcam::VirtualCamera> _virtualCamera;
    engine::Ref<platform::vcam::CameraNoise> _noise;
    float _shakeTimer = 0.0f;
    float _shakeTimerTotal = 0.0f;
    float _startIntensity = 0.0f;

    void ShakeCamera(float intensity, float timer);

  protected:
    void onCreate() override;
    void onFrame() override;
};

}  // namespace framework
