#pragma once
// Keeps the screen canvas it sits on clear of the banner advert: while a banner shows, the
// canvas's elements anchor to the edge of the banner instead of the screen's edge, so no control
// lies under the advert.

#include "engine/core/Component.h"

namespace game {

class BannerRoom : public engine::ComponentOf<BannerRoom> {
  public:
    // Sets the canvas's insets for the banner as it is now.
    void apply();

  protected:
    void onCreate() override { apply(); }
    void onLateFrame() override { apply(); }
};

}  // namespace game
