#pragma once
// A UI element under a screen point, as listed by the UI ray cast (front first).

#include "engine/math/Vec3.h"

namespace engine {

class Canvas;
class Graphic;

struct UiHit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    // Where the point meets the element: screen pixels (z = 0) on overlay canvases, world
    // units on world-space ones.
    Vec3 point;
    // Along the camera's tap ray (from its near plane) for world-space canvases; 0 on overlay ones.
    float distance = 0.0f;
};

}  // namespace engine
