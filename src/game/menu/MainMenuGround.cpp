#include "game/menu/MainMenuGround.h"

#include "engine/core/Transform.h"
