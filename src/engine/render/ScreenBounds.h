#pragma once
// The screen rectangle a rendered object covers: the boxes of its meshes (its children's too)
// seen through a camera, in pixels from the bottom-left.

#include <vector>

#include "engine/math/Vec3.h"
#include "engine/ui/Rect.h"

namespace engine {

class Camera;
class GameObject;

class ScreenBounds {
  public:
    // False when nothing under o renders or a corner lies behind the camera.
    static bool of(const Camera& camera, const GameObject& o, Rect& out);
    // Appends the world corners of the boxes of every drawn mesh under o (o's own first).
    static void corners(const GameObject& o, std::vector<Vec3>& out);
};

}  // namespace engine
