#pragma once
// A self-contained swipe-to-steer runner: it runs forward on its rigid body and slides sideways
// with the finger, inside a fixed lane. The first press starts a level that is waiting.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

namespace engine {
class Camera;
class RigidBody;
}  // namespace engine

namespace framework {

class RunnerController : public engine::ComponentOf<RunnerController> {
  public:
    // Half the width of the lane the runner slides in.
    static constexpr float kLaneHalfWidth = 2.2f;

    engine::Ref<engine::RigidBody> rb;
    engine::Ref<engine::Camera> fixedCamera;
    float movementSpeed = 9.0f;
    float slidingSpeed = 15.0f;
    engine::Vec3 firstTouchPos;
    engine::Vec3 firstPlayerPos;

  protected:
    void onFixedStep() override;
    void onFrame() override;
};

}  // namespace framework
