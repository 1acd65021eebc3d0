#pragma once
// Shrinks its element (never grows it) so that its rectangle, with a margin, fits inside its
// parent's: a panel laid out for the tall reference stays whole on short or landscape screens.

#include "engine/core/Component.h"

namespace engine {

class ScaleToFit : public ComponentOf<ScaleToFit> {
  public:
    // Canvas units kept free around the element at each edge of the parent.
    float margin = 24.0f;

    // Sets the scale for the parent as it is now.
    void fit();

  protected:
    void onEnable() override { fit(); }
    void onLateFrame() override { fit(); }
};

}  // namespace engine
