#pragma once
// Shows how far the dragger may take the player: a disc of the drag radius behind the point
// where the press found the player, while the finger is down.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace framework {
class Dragger;
}

namespace scenes {

class DragReach : public engine::ComponentOf<DragReach> {
  public:
    engine::Ref<framework::Dragger> dragger;
    engine::Ref<engine::GameObject> disc;
    // How far behind the drag plane the disc stands, so it never covers the player.
    float behind = 0.3f;

  protected:
    void onLateFrame() override;
};

}  // namespace scenes
