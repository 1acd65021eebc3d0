#pragma once
// The play state of a level.

#include <cstdint>

namespace game {

enum class GameState : int32_t { NotStarted = 0, Started = 1, GameOver = 2, Win = 3 };

const char* gameStateName(GameState s);

}  // namespace game
