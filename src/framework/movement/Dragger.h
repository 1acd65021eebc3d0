#pragma once
// Drags the level's player object in the world plane z = 0 with the finger, at most
// maxDragDistance from where the press found it. The first press starts a level that is waiting.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Plane.h"
#include "engine/math/Vec3.h"

namespace engine {
class Camera;
}

namespace framework {

class Dragger : public engine::ComponentOf<Dragger> {
  public:
    engine::Plane plane;
    float distance = 0.0f;
    float maxDragDistance = 1.2f;
    engine::Ref<engine::Camera> fixedCameraForRaycast;
    engine::Vec3 firstTouchPos;
    engine::Vec3 firstPlayerPos;

  protected:
    void onFirstFrame() override;
    void onFrame() override;
};

}  // namespace framework
