#pragma once
// Marks a fixed screen element (a bar, a meter, a panel's card) that the 3D scene is framed
// around, and that layout checks list beside the buttons.

#include "engine/core/Component.h"

namespace engine {

class KeepClear : public ComponentOf<KeepClear> {};

}  // namespace engine
