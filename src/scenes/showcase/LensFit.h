#pragma once
// Keeps a station's rig camera showing its whole station on any screen: at least the given
// horizontal field of view across and the given vertical one up and down the part of the screen
// the heading and the controls leave free, whichever needs the wider lens. The runner keeps the
// kit's own horizontal camera instead, to show it at work.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Canvas;
}

namespace platform::vcam {
class VirtualCamera;
}

namespace scenes {

class LensFit : public engine::ComponentOf<LensFit> {
  public:
    float horizontalFov = 60.0f;
    float minVerticalFov = 40.0f;
    // The screen canvas and how much of its height (in its units) the heading and the controls
    // cover; without a canvas the whole height counts as free.
    engine::Ref<engine::Canvas> screen;
    float coveredHeight = 0.0f;

  protected:
    void onCreate() override;
    void onFrame() override;

  private:
    engine::Ref<platform::vcam::VirtualCamera> camera_;
};

// Lays the screen canvas out by the screen's height on a landscape screen, so the heading and
// the buttons leave the world its room; by its width on a portrait screen narrower than the
// reference, so the rows of buttons fit across; by the blend of both otherwise.
class CanvasFit : public engine::ComponentOf<CanvasFit> {
  protected:
    void onFrame() override;
};

}  // namespace scenes
