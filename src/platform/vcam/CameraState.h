#pragma once
// What a virtual camera hands the brain each frame: the lens and the pose, kept as a raw part
// (from the body and aim stages) and a correction (from noise and extensions), so a stage can
// shake or pin the camera without losing where the rig meant it to be.

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace platform::vcam {

struct Lens {
    // Vertical, in degrees.
    float fieldOfView = 60.0f;
    // Half the view height in world units.
    float orthographicSize = 5.0f;
    bool orthographic = false;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    // Screen width over height; the brain keeps it to its camera's screen.
    float aspect = 1.0f;
};

// The steps of one camera update, in order; extensions are told after each.
enum class Stage { Body, Aim, Noise, Finalize };

struct CameraState {
    Lens lens;
    engine::Vec3 rawPosition;
    engine::Quat rawOrientation = engine::Quat::identity();
    engine::Vec3 positionCorrection;
    engine::Quat orientationCorrection = engine::Quat::identity();

    engine::Vec3 finalPosition() const { return rawPosition + positionCorrection; }
    engine::Quat finalOrientation() const { return rawOrientation * orientationCorrection; }

    // From a toward b by t in [0, 1]: positions and lens numbers linearly, turns the short way.
    static CameraState blend(const CameraState& a, const CameraState& b, float t);
};

}  // namespace platform::vcam
