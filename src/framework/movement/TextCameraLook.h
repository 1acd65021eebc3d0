#pragma once
// Keeps a world-space label turned to the main camera, easing round as the camera moves.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace framework {

class TextCameraLook : public engine::ComponentOf<TextCameraLook> {
  public:
    engine::Ref<engine::Transform> camera;
    float damping = 40.0f;

  protected:
    void onFirstFrame() override;
    void onFrame() override;
};

}  // namespace framework
