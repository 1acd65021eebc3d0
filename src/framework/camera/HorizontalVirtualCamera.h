#pragma once
// The horizontal camera rule for a camera of the rig: its lens gets the vertical values that
// keep the configured horizontal view on the lens's screen shape.

#include "engine/core/Component.h"
#include "framework/camera/HorizontalLens.h"

namespace platform::vcam {
class VirtualCamera;
}

namespace framework {

class HorizontalVirtualCamera
    : public engine::ComponentOf<HorizontalVirtualCamera>,
      public HorizontalView<HorizontalVirtualCamera, platform::vcam::VirtualCamera> {
  public:
    platform::vcam::VirtualCamera* findCamera() const;
    static float aspectOf(const platform::vcam::VirtualCamera& c);
    static void write(platform::vcam::VirtualCamera& c, float verticalFov, float orthographicSize);

  protected:
    void onEnable() override { RefreshCamera(); }
    void onFrame() override { followAspect(); }
};

}  // namespace framework
