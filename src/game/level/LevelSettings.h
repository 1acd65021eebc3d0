#pragma once
// The record every level object carries: camera pose and move budget of hand-made levels, the
// flags that change how their board and pieces behave, and the time limit of challenge levels.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

namespace game {

class LevelSettings : public engine::ComponentOf<LevelSettings> {
  public:
    engine::Vec3 CameraPos;
    engine::Vec3 CameraEulerAngles;
    int32_t MoveCount = 0;
    bool isCustomLevel = false;
    bool isHexagonLevel = false;
    bool isTextPenLevel = false;
    bool isScrewLevel = false;
    float MaxGameSecond = 0.0f;
};

}  // namespace game
