#pragma once
// Keeps the labels on the pieces readable: once the board is built, every label whose line
// would come out smaller on screen than kFloor pixels (at the 1080-wide reference, scaled with
// the screen's shorter side) grows to it, its block widening to match.

#include "engine/core/Component.h"
#include "engine/render/Camera.h"

namespace engine {
class WorldText;
}

namespace game {

class LabelFloor : public engine::ComponentOf<LabelFloor> {
  public:
    static constexpr float kFloor = 26.0f;

    // The line height a label shows at on screen now, in pixels.
    static float pixelsOf(const engine::WorldText& label);
    static float pixelsOf(const engine::WorldText& label, const engine::Camera::Projector& cam);
    // The floor on this screen, in pixels.
    static float floorPixels();

  protected:
    void onFrame() override;

  private:
    bool done_ = false;
};

}  // namespace game
