#pragma once
// The main menu's screen on a 1080 x 1920 reference canvas: the home page with the title, the
// level bar and the play button; the balance; the settings gear and its area; the home and
// challenge tabs along the bottom; and the advert-not-ready notice. Every control is wired to
// the menu's controller.

#include "scenes/MenuDesc.h"

namespace game {
class MainMenuUIManager;
}

namespace scenes {

class MenuScreen {
  public:
    struct Parts {
        game::MainMenuUIManager* ui = nullptr;
    };
    static Parts build(const MenuDesc& desc);
};

}  // namespace scenes
