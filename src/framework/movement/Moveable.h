#pragma once
// Base of a physics-driven character with a small movement state machine: swipe steering while
// running forward, walking along its heading, or walking to a target. A subclass supplies the
// three hooks and calls the defaults from them.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {
class Camera;
class RigidBody;
class Transform;
}  // namespace engine

namespace framework {

class Moveable : public engine::Component {
  public:
    enum class MoveState : int32_t {
        Stable = 0,
        PlayerMove = 1,
        NormalMove = 2,
        StackMove = 3,
        GoEnemyMove = 4,
    };

    MoveState _moveState = MoveState::Stable;
    engine::Ref<engine::Transform> myGoPos;
    float startSpeed = 14.0f;
    float swipeSpeed = 14.0f;
    float rotationSpeed = 750.0f;
    static inline float stackSpeed = 8.0f;
    float speed = 20.0f;
    bool canMove = false;
    float ver = 0.0f;
    float hor = 0.0f;
    bool manualAnim = false;
    bool amIInStack = false;
    bool amIStable = false;
    float flyingTolerance = 0.0f;
    float XClampMin = 0.0f;
    float XClampMax = 0.0f;
    engine::Ref<engine::Camera> fixedCamera;
    engine::Vec3 input;
    engine::Vec3 firstTouchPos;
    engine::Vec3 firstPlayerPos;
    bool move = false;
    engine::Ref<engine::RigidBody> rb;
    engine::Quat firstLookPos = engine::Quat::identity();
    engine::Vec3 middleOffset;

    virtual void Moveable_Start() = 0;
    virtual void Moveable_Update() = 0;
    virtual void Moveable_FixedUpdate() = 0;
    virtual void OnMoveable_Start();
    virtual void OnMoveable_Update();
    virtual void OnMoveable_FixedUpdate();

    void ChangeMoveableState(MoveState state);
    void SetCanMove(bool on);
    void ClampX();
    engine::RigidBody* GetRigidbody() const { return rb.get(); }

  protected:
    // The engine's hooks feed the three subclass hooks.
    void onFirstFrame() override { Moveable_Start(); }
    void onFrame() override { Moveable_Update(); }
    void onFixedStep() override { Moveable_FixedUpdate(); }

  private:
    void PlayerMoveInput();
    void PlayerMove();
    void NormalMove();
    void GoingEnemyMove();
    void StopVelocity();
};

}  // namespace framework
