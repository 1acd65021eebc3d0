#pragma once
// Turns its object slowly about the world's up axis, so a model on show reads as 3D.

#include "engine/core/Component.h"

namespace app {

class Turntable : public engine::ComponentOf<Turntable> {
  public:
    float degreesPerSecond = 20.0f;

  protected:
    void onFrame() override;
};

}  // namespace app
