#pragma once
// Records, on every frame with a press, the offset from the pointer's world point to this
// object: the grab offset a drag would keep.

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

namespace framework {

class MoveController : public engine::ComponentOf<MoveController> {
  public:
    engine::Vec3 clickOffset;

  protected:
    void onFrame() override;
};

}  // namespace framework
