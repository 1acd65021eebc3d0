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
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool on) { put(blocksRaycasts_, on); }
    // False: buttons below still stop taps but do not click.
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { put(interactable_, on); }

    float alpha() const { return alpha_; }
    // Clamped to [0, 1]; not-a-number counts as 1.
    void setAlpha(float a);

  private:
    // The UI's layout reads the flags, so a change marks the element.
    void put(bool& flag, bool on) {
        if (flag != on) {
            flag = on;
            markChanged();
        }
    }

    bool blocksRaycasts_ = true;
    bool interactable_ = true;
    float alpha_ = 1.0f;
};

}  // namespace engine
