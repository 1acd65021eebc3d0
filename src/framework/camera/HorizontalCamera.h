#pragma once
// Keeps an engine camera's horizontal view the same on every screen shape: its field of view and
// orthographic size are set as horizontal values and turned into vertical ones for the screen.

#include "engine/core/Component.h"
#include "framework/camera/HorizontalLens.h"

namespace engine {
class Camera;
}

namespace framework {

class HorizontalCamera : public engine::ComponentOf<HorizontalCamera>,
                         public HorizontalView<HorizontalCamera, engine::Camera> {
  public:
    engine::Camera* findCamera() const;
    static float aspectOf(const engine::Camera& c);
    static void write(engine::Camera& c, float verticalFov, float orthographicSize);

  protected:
    void onEnable() override { RefreshCamera(); }
    void onFrame() override { followAspect(); }
};

}  // namespace framework
