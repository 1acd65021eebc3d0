#pragma once
// Frames the board on any screen shape: the level camera keeps the place and turn the level gave
// it, and its lens (field of view and lens shift) is fitted so that the whole board, its pieces
// and the holding slot stand in the part of the screen that no control, bar or banner covers.
// It also lists those screen elements, for the fit and for layout checks.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Rect.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace game {

class BoardFraming : public engine::ComponentOf<BoardFraming> {
  public:
    static inline engine::Ref<BoardFraming> instance;

    struct Control {
        std::string name;
        engine::Rect rect;  // screen pixels, origin bottom-left
    };

    // The lens the levels were laid out with, on the 1080 x 1920 reference.
    float referenceFieldOfView = 40.0f;
    // How much larger than that look a small board may be drawn.
    float maxZoom = 1.3f;
    // Reference pixels kept between the board and the screen's edges or any control.
    float gap = 20.0f;
    // Elements the board keeps clear of even while they are hidden (a meter that shows itself
    // during play), besides the visible controls.
    std::vector<engine::Ref<engine::RectTransform>> reserved;

    // Fits the main camera's lens to the board now built; nothing without a board or camera.
    void fit();
    // fit() on the registered instance, if any.
    static void fitMain();
    // Pixels per reference pixel: the screen's shorter side over the reference's.
    static float uiScale();

    // What is on the screen now that a board must not lie under: every active button with a
    // visible area (world-space ones through their camera), every active KeepClear element and
    // the banner advert while it shows; in creation order, the banner last.
    static void controls(std::vector<Control>& out);
    // The banner advert's strip on a screen of this size (full width, at its edge).
    static engine::Rect bannerRect(float screenWidth, float screenHeight);
    // The screen area left to the board by the controls and the reserved elements.
    engine::Rect freeArea(const engine::Vec2& boardSize) const;

  protected:
    void onCreate() override;
    void onDestroy() override;
    void onLateFrame() override;

  private:
    bool fitted_ = false;
    int screenW_ = 0;
    int screenH_ = 0;
    bool banner_ = false;
};

}  // namespace game
