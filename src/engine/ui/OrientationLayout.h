#pragma once
// Places a few elements one way on portrait screens and another on landscape ones, and follows
// the screen when it turns (a resized desktop window). The portrait places are the ones the
// elements have when the layout first applies.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec2.h"

namespace engine {

class RectTransform;

class OrientationLayout : public ComponentOf<OrientationLayout> {
  public:
    struct Place {
        Vec2 anchorMin;
        Vec2 anchorMax;
        Vec2 pivot;
        Vec2 position;
        Vec2 size;
    };
    // A landscape place at one anchor point.
    static Place at(Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
        return {anchor, anchor, pivot, position, size};
    }

    void addLandscape(RectTransform& element, const Place& landscape);
    // Applies the places for the screen now on show; idempotent.
    void apply();
    static bool landscapeScreen();

  protected:
    void onCreate() override { apply(); }
    void onLateFrame() override { apply(); }

  private:
    struct Entry {
        Ref<RectTransform> element;
        Place portrait;
        Place landscape;
    };
    std::vector<Entry> entries_;
    int shown_ = -1;  // 0 portrait, 1 landscape, -1 not yet applied
};

}  // namespace engine
