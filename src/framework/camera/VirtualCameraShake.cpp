/*
 * ShakeCamera sets the noise amplitude and starts a countdown, and onFrame lowers the amplitude as
 * the time runs out. Both use the noise stage fetched once in onCreate.
 */
#include "framework/camera/VirtualCameraShake.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "platform/vcam/CameraNoise.h"
#include "platform/vcam/VirtualCamera.h"

namespace framework {

void VirtualCameraShake::onCreate() {
    _virtualCamera = getComponent<platform::vcam::VirtualCamera>();
    if (_virtualCamera) {
        _noise = _virtualCamera->noise();
    }
}

void VirtualCameraShake::ShakeCamera(float intensity, float timer) {
    _noise->amplitudeGain = intensity;
    // The total stays fixed as the divisor of the fade. A call during a shake replaces it rather
    // than adding to it.
    _shakeTimer = _shakeTimerTotal = timer;
    _startIntensity = intensity;
}

void VirtualCameraShake::onFrame() {
    if (_shakeTimer > 0.0f) {
        _shakeTimer -= engine::Time::delta();
        // The last step can take the timer below 0; the clamp then gives t = 1 and an amplitude of
        // exactly 0. For 7 over 0.2 s, 0.05 s left gives t = 0.75 and amplitude 1.75.
        const float t = engine::MathUtil::clamp(1.0f - _shakeTimer / _shakeTimerTotal, 0.0f, 1.0f);
        _noise->amplitudeGain = _startIntensity * (1.0f - t);
    }
    // A development key: shake on demand.
    if (engine::Input::keyDown(engine::Key::S)) {
        ShakeCamera(7.0f, 0.2f);
    }
}

}  // namespace framework
