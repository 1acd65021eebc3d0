#pragma once
// A follow camera for a runner: it keeps its first-frame offset to the player sideways and in
// depth, smoothed per axis, and never follows the player's height.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

namespace engine {
class Transform;
}

namespace framework {

class CameraFollower : public engine::ComponentOf<CameraFollower> {
  public:
    static inline engine::Ref<CameraFollower> Instance;

    engine::Ref<engine::Transform> player;
    float horizontalSmoothTime = 0.3f;
    float verticalSmoothTime = 0.1f;
    engine::Vec3 velocity;
    engine::Vec3 offset;

  protected:
    void onCreate() override;
    void onFirstFrame() override;
    void onFixedStep() override;
};

}  // namespace framework
