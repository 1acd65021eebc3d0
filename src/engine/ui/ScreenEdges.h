#pragma once
// Keeping a screen point a margin away from the screen's edges, as pointers to things off screen
// do. Pixels from the bottom-left, like every screen point.

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

class ScreenEdges {
  public:
    // Strictly inside the margin: a point on the margin line counts as outside.
    static bool inside(const Vec2& p, float width, float height, float margin);
    // Each coordinate clamped into [margin, size - margin]; the middle of the screen on an axis
    // shorter than two margins. z is kept.
    static Vec2 clamp(const Vec2& p, float width, float height, float margin);
    static Vec3 clamp(const Vec3& p, float width, float height, float margin);
    // The same against the current engine's screen.
    static bool inside(const Vec2& p, float margin);
    static Vec3 clamp(const Vec3& p, float margin);
};

}  // namespace engine
