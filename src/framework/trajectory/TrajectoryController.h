#pragma once
// Drag back and release to shoot: while the pointer is held the ball waits and the dotted
// preview follows the pull; on release the ball flies with a force along the pull, growing with
// its length.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

namespace engine {
class Camera;
class LineRenderer;
}  // namespace engine

namespace framework {

class Ball;
class Trajectory;

class TrajectoryController : public engine::ComponentOf<TrajectoryController> {
  public:
    engine::Ref<engine::Camera> cam;
    engine::Ref<Ball> ball;
    engine::Ref<Trajectory> trajectory;
    float pushForce = 4.0f;
    bool isDragging = false;
    engine::Vec3 startPoint;
    engine::Vec3 endPoint;
    engine::Vec3 direction;
    engine::Vec3 force;
    float distance = 0.0f;
    // The development line from the start of the pull to the pointer; nothing is drawn without
    // one (a game leaves it empty, a showcase may show it).
    engine::Ref<engine::LineRenderer> dragLine;

  protected:
    void onFirstFrame() override;
    void onFrame() override;

  private:
    void dragStart();
    void drag();
    void dragEnd();
    // The pointer's world point one unit in front of the camera, flattened onto z = 0.
    engine::Vec3 pointerPoint() const;
};

}  // namespace framework
