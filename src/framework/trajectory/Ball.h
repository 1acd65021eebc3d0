#pragma once
// The slingshot's ball: held still while aimed, then pushed off into free flight.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

namespace engine {
class Collider;
class RigidBody;
}  // namespace engine

namespace framework {

class Ball : public engine::ComponentOf<Ball> {
  public:
    // Its own rigid body and collider, found when created.
    engine::Ref<engine::RigidBody> rb;
    engine::Ref<engine::Collider> col;

    engine::Vec3 pos() const;

    // An instantaneous impulse: on a body of mass 1 the force becomes its velocity.
    void Push(const engine::Vec3& force);
    // Free flight under gravity.
    void ActivateRb();
    // Stopped and held where it is.
    void DesactivateRb();

  protected:
    void onCreate() override;
};

}  // namespace framework
