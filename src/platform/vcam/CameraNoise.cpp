/*
 * Turns a running clock into six bounded wobbles and adds them to a state's corrections, leaving
 * its raw pose as the earlier stages set it.
 */
#include "platform/vcam/CameraNoise.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"

namespace platform::vcam {

namespace {
// Two incommensurate sines: smooth, bounded by 1, and without a short period.
float wobble(float t, float phase) {
    return 0.6f * std::sin(t + phase) + 0.4f * std::sin(2.71f * t + 1.7f * phase);
}
}  // namespace

void CameraNoise::onCreate() {
    for (float& p : phase_) {
        p = engine::Random::range(0.0f, 2.0f * engine::MathUtil::kPi);
    }
}

void CameraNoise::apply(CameraState& state, float deltaTime) {
    // Runs even at zero amplitude, so the wobble resumes further along. The gain scales the step,
    // so changing it alters the speed without a jump.
    clock_ += deltaTime * frequencyGain;
    if (amplitudeGain == 0.0f) {
        return;
    }
    const float t = clock_ * frequency * 2.0f * engine::MathUtil::kPi;
    const engine::Vec3 local(wobble(t, phase_[0]) * positionAmplitude.x,
                             wobble(t, phase_[1]) * positionAmplitude.y,
                             wobble(t, phase_[2]) * positionAmplitude.z);
    // Rotated by the raw orientation, so x sways along the camera's own right, not the world's.
    state.positionCorrection += state.rawOrientation * (local * amplitudeGain);
    const engine::Vec3 turn(wobble(t, phase_[3]) * rotationAmplitude.x,
                            wobble(t, phase_[4]) * rotationAmplitude.y,
                            wobble(t, phase_[5]) * rotationAmplitude.z);
    // Multiplied on the right, so it adds to any earlier correction.
    state.orientationCorrection =
        state.orientationCorrection * engine::Quat::fromEuler(turn * amplitudeGain);
}

}  // namespace platform::vcam
