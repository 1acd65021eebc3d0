#pragma once
// Moves the map camera along the challenge map with a drag, fits the map's width to any screen
// shape, starts over the level the player is at, and turns a press released on a level button's
// body into that button's tap. A press that became a drag taps nothing; presses that began on
// the screen UI (the home page, the tabs, a purchase control) are left to it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec2.h"

namespace engine {
class Camera;
}

namespace game {

class LevelButton;

class ChallengeMapScroller : public engine::ComponentOf<ChallengeMapScroller> {
  public:
    static inline engine::Ref<ChallengeMapScroller> instance;

    engine::Ref<engine::Camera> camera;
    // The map's extent along z on the ground plane (y = planeY), and half its width.
    float mapStart = 0.0f;
    float mapEnd = 10.0f;
    float mapHalfWidth = 4.0f;
    float planeY = 0.0f;
    // The smallest view (half height, world units) on wide screens.
    float minViewSize = 6.0f;
    // How far the camera stands back from the point it looks at.
    float distance = 40.0f;
    // Shares of the screen height the screen UI covers at the bottom and the top.
    float bottomInset = 0.12f;
    float topInset = 0.15f;
    // A press that moves further than this share of the shorter screen side is a drag.
    float dragShare = 0.025f;

    // Where the middle of the screen looks, along z.
    float focus() const { return focus_; }
    // Puts a point of the map in the middle of the uncovered part of the screen (as far as the
    // map's ends allow).
    void centreOn(float z);
    bool dragging() const { return dragging_; }
    // The lowest and highest focus the map's ends allow.
    float minFocus() const { return minFocus_; }
    float maxFocus() const { return maxFocus_; }

  protected:
    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

  private:
    // Fits the view to the screen shape and works out the scroll range; only when it changed.
    void fit();
    void place(float focus);
    // Ground-plane z under a screen height, less the focus.
    float offsetAt(float screenY) const;
    LevelButton* buttonUnder(const engine::Vec2& screen) const;

    float focus_ = 0.0f;
    float minFocus_ = 0.0f, maxFocus_ = 0.0f;
    float below_ = 0.0f, above_ = 0.0f;
    int fittedWidth_ = 0, fittedHeight_ = 0;

    bool pressing_ = false;
    bool dragging_ = false;
    engine::Vec2 pressAt_;
    float grabOffset_ = 0.0f;
    float pressFocus_ = 0.0f;
    float velocity_ = 0.0f;
    engine::Ref<LevelButton> pressed_;
};

}  // namespace game
