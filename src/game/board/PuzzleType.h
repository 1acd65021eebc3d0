#pragma once
// Board shapes and piece kinds, with their names for content files and dumps.

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

enum class PuzzleType : int32_t { PYRAMID = 0, CUBE = 1, CUSTOM = 2 };

enum class PuzzleObject : int32_t {
    CUBE = 0,
    HEXAGON = 1,
    PENCIL = 2,
    BOTTLE = 3,
    PASTEL = 4,
    BULB = 5,
    NAIL = 6,
    SCREW = 7,
    FLATSCREW = 8,
    TORUS = 9,
};

constexpr int kPuzzleObjectCount = 10;

const char* puzzleTypeName(PuzzleType t);
const char* puzzleObjectName(PuzzleObject o);
std::optional<PuzzleType> puzzleTypeFromName(std::string_view name);
std::optional<PuzzleObject> puzzleObjectFromName(std::string_view name);

}  // namespace game
