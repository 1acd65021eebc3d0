#pragma once
// One level object as the content describes it, after the defaults have filled it in and every
// field has been checked.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "game/board/PuzzleType.h"

namespace scenes {

struct LevelDesc {
    struct Slot {
        engine::Vec3 at;
        engine::Vec3 euler;
        // Quat::fromEuler(euler), worked out once when the slot is read.
        engine::Quat rotation;
        engine::Color color;
    };

    std::filesystem::path file;
    std::string name;
    game::PuzzleType puzzleType = game::PuzzleType::PYRAMID;
    game::PuzzleObject puzzleObject = game::PuzzleObject::CUBE;
    int pyramidDepth = 3;
    engine::Vec3 position;
    engine::Vec3 placementOffset;

    engine::Vec3 cameraPos;
    engine::Vec3 cameraEulerAngles;
    int moveCount = 0;
    bool isCustomLevel = false;
    bool isHexagonLevel = false;
    bool isTextPenLevel = false;
    bool isScrewLevel = false;
    float maxGameSecond = 0;

    std::vector<engine::Color> colorList;
    std::vector<engine::Color> textColorList;
    std::vector<std::string> penText;
    std::vector<std::string> penText2;
    std::vector<engine::Vec3> camPosList;
    std::vector<engine::Vec3> camPosListBottle;
    std::vector<engine::Vec3> camPosListPencil;

    engine::Vec3 holdAt;
    engine::Color holdColor = engine::Color::white();
    float slotScale = 1;
    std::vector<Slot> slots;
};

}  // namespace scenes
