#pragma once
// A camera of the rig: it does not draw, it proposes a lens and a pose. Each update runs the
// body stage (where to stand), the aim stage (where to look), the noise stage and a final one,
// calling the extensions beside it after each. The brain on the engine camera shows the live
// one: the highest priority among the enabled, the latest enabled among equals.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "platform/vcam/CameraState.h"

namespace engine {
class Transform;
}

namespace platform::vcam {

class CameraExtension;
class CameraNoise;

class VirtualCamera : public engine::ComponentOf<VirtualCamera> {
  public:
    int priority = 10;
    Lens lens;
    // Empty: the camera stands where its own object stands. Set: at the target plus the offset.
    engine::Ref<engine::Transform> follow;
    engine::Vec3 followOffset;
    // Empty: it looks along its own object's forward. Set: at the target.
    engine::Ref<engine::Transform> lookAt;

    VirtualCamera() = default;
    VirtualCamera(const VirtualCamera& o);

    // Runs the stages for a frame of deltaTime seconds; the result is state().
    void updateState(float deltaTime);
    const CameraState& state() const { return state_; }
    // The noise stage beside this camera; null when it has none.
    CameraNoise* noise() const;
    // Raises the camera over its equals, as enabling it again would.
    void moveToTopOfPrioritySubqueue();
    // Order among equal priorities: later enabled wins.
    unsigned long activationStamp() const { return stamp_; }

    // Enabled cameras of the current engine, in the order they were enabled.
    static const std::vector<VirtualCamera*>& all();
    // The one the brain shows now; null when none is enabled.
    static VirtualCamera* highestPriority();

    struct Registry;

  protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    void callExtensions(Stage stage, float deltaTime);

    CameraState state_;
    std::vector<CameraExtension*> extensions_;
    unsigned long stamp_ = 0;
};

}  // namespace platform::vcam
