#pragma once
// A numbered place along a level; what reaching it does is the game's to decide.

#include <cstdint>

#include "engine/core/Component.h"

namespace framework {

class Checkpoint : public engine::ComponentOf<Checkpoint> {
  public:
    int32_t checkpointOrder = 0;
};

}  // namespace framework
