/*
 * Gives each play state a fixed name for display as text; a number cast from outside the enum
 * yields "Unknown".
 */
#include "game/level/GameState.h"

namespace game {

const char* gameStateName(GameState s) {
    switch (s) {
        case GameState::NotStarted:
            return "NotStarted";
        case GameState::Started:
            return "Started";
        case GameState::GameOver:
            return "GameOver";
        case GameState::Win:
            return "Win";
    }
    return "Unknown";
}

}  // namespace game
