#pragma once
// Keeps a runner on a short track: past the end it goes back to the start, and the pieces that
// follow it jump back with it, so the loop does not show as a swoop of the camera.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RigidBody;
class Transform;
}  // namespace engine

namespace scenes {

class TrackLoop : public engine::ComponentOf<TrackLoop> {
  public:
    engine::Ref<engine::RigidBody> runner;
    std::vector<engine::Ref<engine::Transform>> carried;
    // World z of the start and of the end of the track.
    float startZ = 0.0f;
    float endZ = 40.0f;
    int laps = 0;

  protected:
    void onFixedStep() override;
};

}  // namespace scenes
