#pragma once
// Evaluates an Ease curve: maps linear progress in [0, 1] to eased progress, which starts at 0,
// ends at 1 and may overshoot in between (Back, Elastic).

#include "engine/tween/Ease.h"

namespace engine {

class Easing {
  public:
    // t is clamped to [0, 1]; the ends map exactly to 0 and 1 so finished tweens land on their
    // end value.
    static float evaluate(Ease ease, float t);
};

}  // namespace engine
