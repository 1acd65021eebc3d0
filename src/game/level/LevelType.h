#pragma once
// Whether the next normal level is hand-made or a generated pyramid.

#include <cstdint>

namespace game {

enum class LevelType : int32_t { CUSTOMLEVEL = 0, PROCEDURALLEVEL = 1 };

}  // namespace game
