#pragma once
// The largest board the game deals, for the benchmarks that play it: the challenge scene reduced
// to one level, a square of ten rows of cubes (100 slots, 100 pieces).

#include <vector>

#include "game/board/PyramidGenerator.h"
#include "scenes/LevelLoader.h"

namespace benchsupport {

inline constexpr int kCubeOfTenScene = 3;

// Repeats the entries `v` holds, in order, until it holds `n`.
template <typename T>
void repeatTo(std::vector<T>& v, size_t n) {
    for (size_t i = 0, have = v.size(); have > 0 && v.size() < n; ++i) {
        T copy = v[i % have];
        v.push_back(std::move(copy));
    }
}

// The challenge scene from content with its one level a cube of ten rows and a countdown of
// `seconds`.
inline scenes::SceneDesc cubeOfTenScene(float seconds) {
    scenes::SceneDesc desc = scenes::LevelLoader::loadScene(kCubeOfTenScene);
    scenes::LevelDesc level = desc.levels.front();
    level.name = "Cube of ten";
    level.puzzleType = game::PuzzleType::CUBE;
    level.puzzleObject = game::PuzzleObject::CUBE;
    level.pyramidDepth = 10;
    level.isCustomLevel = false;
    level.maxGameSecond = seconds;
    // One entry per row; the content's entries repeat in order, texts along with colours.
    repeatTo(level.colorList, 10);
    repeatTo(level.textColorList, 10);
    repeatTo(level.penText, 10);
    repeatTo(level.penText2, 10);
    desc.levels = {level};
    return desc;
}

// The square of ten rows is on the table: 100 slots and 100 pieces.
inline bool cubeOfTenDealt() {
    const game::PyramidGenerator* gen = game::PyramidGenerator::instance.get();
    return gen && gen->pyramidCubeList.size() == 100 && gen->pencilList.size() == 100;
}

}  // namespace benchsupport
