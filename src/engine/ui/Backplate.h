#pragma once
// A plate drawn behind a label, as the label's earlier sibling: it follows the label's place and
// opacity (nothing shows while the label is hidden), so a moving, fading notice keeps its plate.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Graphic;

class Backplate : public ComponentOf<Backplate> {
  public:
    Ref<Graphic> label;
    // The plate's opacity while the label is fully opaque.
    float alpha = 1.0f;

    void apply();

  protected:
    void onEnable() override { apply(); }
    void onLateFrame() override { apply(); }
};

}  // namespace engine
