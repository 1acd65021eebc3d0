#pragma once
// The challenge map of the main menu: islands (grounds) in a column over the water, each with a
// winding row of 3D level buttons, one per challenge level in order, under a tilted camera that
// scrolls along the column. Wired to the map controller and the menu's screen.

#include "scenes/MenuDesc.h"
#include "scenes/MenuScreen.h"

namespace scenes {

class MenuMap {
  public:
    // Where the button of a 0-based map position stands on the ground plane.
    static float buttonX(int index);
    static void build(const MenuDesc& desc, const MenuScreen::Parts& screen);
};

}  // namespace scenes
