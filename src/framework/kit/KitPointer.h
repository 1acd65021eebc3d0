#pragma once
// How the kit's movers read the pointer: one primary button, a world point through a camera,
// and whether the press belongs to a screen control instead.

#include "engine/math/Vec3.h"

namespace engine {
class Camera;
}

namespace framework {

struct KitPointer {
    // The pointer's screen point with depth -1, through `camera`: for a perspective camera the
    // point one unit behind it, mirrored sideways (the steering formulas undo the mirror).
    static engine::Vec3 worldPoint(const engine::Camera& camera);
    // True while the current press began on a screen control: the movers leave it to the UI.
    static bool onControl();
};

}  // namespace framework
