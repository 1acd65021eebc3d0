#pragma once
// Fades and gates a whole subtree of UI: its alpha multiplies into every element below, and it
// can make the subtree transparent to taps or its controls non-interactable.

#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public ComponentOf<CanvasGroup> {
  public:
    using KindOwner = CanvasGroup;
    static constexpr Kind kKind = kCanvasGroupKind;
    CanvasGroup() : ComponentOf(kCanvasGroupKind) {}

    // False: taps pass through everything below as if it were not there.
    bool blocksRaycasts = true;
    // False: buttons below still stop taps but do not click.
    bool interactable = true;

    float alpha() const { return alpha_; }
    // Clamped to [0, 1]; not-a-number counts as 1.
    void setAlpha(float a);

  private:
    float alpha_ = 1.0f;
};

}  // namespace engine
