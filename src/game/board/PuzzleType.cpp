/*
 * Converts board shapes and piece kinds to names and back by using each enum value as an index
 * into a name table, so the tables must keep the enums' order.
 */
#include "game/board/PuzzleType.h"

#include <array>

namespace game {

namespace {

constexpr std::array<const char*, 3> kTypeNames = {"PYRAMID", "CUBE", "CUSTOM"};
constexpr std::array<const char*, kPuzzleObjectCount> kObjectNames = {
    "CUBE", "HEXAGON", "PENCIL", "BOTTLE", "PASTEL", "BULB", "NAIL", "SCREW", "FLATSCREW", "TORUS"};

}  // namespace

const char* puzzleTypeName(PuzzleType t) {
    // A negative value becomes a huge index here, so it fails the bounds test and reads UNKNOWN.
    auto i = static_cast<size_t>(t);
    return i < kTypeNames.size() ? kTypeNames[i] : "UNKNOWN";
}

const char* puzzleObjectName(PuzzleObject o) {
    auto i = static_cast<size_t>(o);
    return i < kObjectNames.size() ? kObjectNames[i] : "UNKNOWN";
}

std::optional<PuzzleType> puzzleTypeFromName(std::string_view name) {
    // The match is exact and case-sensitive; UNKNOWN is not in the table and gives nullopt.
    for (size_t i = 0; i < kTypeNames.size(); ++i) {
        if (name == kTypeNames[i]) {
            return static_cast<PuzzleType>(i);
        }
    }
    return std::nullopt;
}

std::optional<PuzzleObject> puzzleObjectFromName(std::string_view name) {
    for (size_t i = 0; i < kObjectNames.size(); ++i) {
        if (name == kObjectNames[i]) {
            return static_cast<PuzzleObject>(i);
        }
    }
    return std::nullopt;
}

}  // namespace game
