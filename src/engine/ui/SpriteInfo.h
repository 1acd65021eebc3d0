#pragma once
// What the UI knows about a sprite: its pixel size and an optional nine-slice border. The
// window renderer draws sprites procedurally by name, so there are no pixels here.

#include "engine/math/Vec2.h"
#include "engine/math/Vec4.h"

namespace engine {

struct SpriteInfo {
    Vec2 size{100.0f, 100.0f};
    // Left, bottom, right, top in pixels; all zero for a sprite that simply stretches.
    Vec4 border{0.0f, 0.0f, 0.0f, 0.0f};

    constexpr bool sliced() const {
        return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0;
    }
};

}  // namespace engine
