#pragma once
// Puts the slingshot's ball back in the sling before each new pull, and when a shot has left
// the station's sight, so every press starts a fresh shot.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

namespace framework {
class Ball;
}

namespace scenes {

class SlingReload : public engine::ComponentOf<SlingReload> {
  public:
    engine::Ref<framework::Ball> ball;
    // The sling's place in world space, and how far below it a shot counts as gone.
    engine::Vec3 sling;
    float lostBelow = 12.0f;
    int shots = 0;

  protected:
    // Runs before the slingshot's controller in the frame, which is made after it.
    void onFrame() override;
};

}  // namespace scenes
