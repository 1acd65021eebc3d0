#pragma once
// Follows another object every physics step, each axis smoothed on its own and each one
// lockable at a fixed coordinate; it keeps the offset it had on its first frame.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

namespace engine {
class Transform;
}

namespace framework {

class TransformFollower : public engine::ComponentOf<TransformFollower> {
  public:
    engine::Ref<engine::Transform> _followObject;
    float _horizontalSmoothTime = 0.3f;
    float _upSmoothTime = 0.3f;
    float _verticalSmoothTime = 0.1f;
    bool _lockX = false;
    bool _lockY = false;
    bool _lockZ = false;
    engine::Vec3 _lockedPos;
    bool _resetOffset = false;
    bool _forceSetPos = false;
    engine::Vec3 velocity;
    engine::Vec3 _startOffset;
    engine::Vec3 _offset;

    // Follows `target` from now on, keeping the offset it has to it at this moment.
    void SetMyFollower(engine::Transform* target);

  protected:
    void onFirstFrame() override { SetOffset(); }
    void onFixedStep() override;

  private:
    void SetOffset();
};

}  // namespace framework
