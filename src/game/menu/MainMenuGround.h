#pragma once
// One ground (island) of the challenge map: the parent of its level buttons, in map order.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace game {

class MainMenuGround : public engine::ComponentOf<MainMenuGround> {
  public:
    engine::Ref<engine::Transform> ButtonsParent;
};

}  // namespace game
