#pragma once
// What a UI ray cast is asked about the pointer: where it stands on the screen (pixels from the
// bottom-left).

#include "engine/math/Vec2.h"

namespace engine {

struct PointerEventData {
    Vec2 position;
};

}  // namespace engine
