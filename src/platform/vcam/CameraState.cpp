/*
 * Mixes two camera states into one whose raw pose already holds the mixed final poses.
 */
#include "platform/vcam/CameraState.h"

#include "engine/math/MathUtil.h"

namespace platform::vcam {

using engine::MathUtil;

CameraState CameraState::blend(const CameraState& a, const CameraState& b, float t) {
    t = MathUtil::clamp01(t);
    // Starting from b gives the result b's aspect, the one lens value not mixed below.
    CameraState out = b;
    // The blend is of the finished poses: a shaking camera hands over its shake as it fades.
    out.rawPosition = engine::lerp(a.finalPosition(), b.finalPosition(), t);
    out.rawOrientation = engine::Quat::slerp(a.finalOrientation(), b.finalOrientation(), t);
    // The shake is already in the raw pose; keeping b's corrections would add it twice.
    out.positionCorrection = engine::Vec3::zero();
    out.orientationCorrection = engine::Quat::identity();
    out.lens.fieldOfView = MathUtil::lerp(a.lens.fieldOfView, b.lens.fieldOfView, t);
    out.lens.orthographicSize = MathUtil::lerp(a.lens.orthographicSize, b.lens.orthographicSize, t);
    out.lens.nearClip = MathUtil::lerp(a.lens.nearClip, b.lens.nearClip, t);
    out.lens.farClip = MathUtil::lerp(a.lens.farClip, b.lens.farClip, t);
    // A flag cannot be mixed, so it switches halfway: t = 0.5 already takes b's.
    out.lens.orthographic = t < 0.5f ? a.lens.orthographic : b.lens.orthographic;
    return out;
}

}  // namespace platform::vcam
