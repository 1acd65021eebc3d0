// Every pair of colours that meets on one board stays apart for everyone: with normal vision and
// as protanopes, deuteranopes and tritanopes see them (simulated), over every board the content
// ships and every generated board.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/math/ColorVision.h"
#include "game/level/LevelManager.h"
#include "scenes/LevelLoader.h"
#include "scenes/SceneCatalog.h"
#include "scenes/SceneDesc.h"

namespace {

using engine::Color;
using engine::ColorVisionModel;

// CIEDE2000 units. About 2.3 is the smallest difference seen side by side; pieces are told apart
// across the board, in a glance, under shading, so a pair must stand several times that apart:
// 12 keeps them in clearly different colour families (well-known colour-blind-safe categorical
// palettes sit at 10 to 20 under these simulations).
constexpr float kApart = 12.0f;

struct Board {
    std::string name;
    std::vector<Color> colors;
};

void addDistinct(std::vector<Color>& to, const Color& c) {
    for (const Color& have : to) {
        if (have.r == c.r && have.g == c.g && have.b == c.b && have.a == c.a) {
            return;
        }
    }
    to.push_back(c);
}

std::vector<Color> firstRows(const std::vector<Color>& rows, int depth) {
    std::vector<Color> out;
    for (int r = 0; r < depth && r < static_cast<int>(rows.size()); ++r) {
        addDistinct(out, rows[static_cast<size_t>(r)]);
    }
    return out;
}

// The colours a level object shows: a hand-laid board its slots', a pyramid or square its first
// rows' (bottle pyramids the bottles' own row colours).
std::vector<Color> colorsOf(const scenes::LevelDesc& level, const scenes::SceneDesc& scene,
                            int depth) {
    if (level.puzzleType == game::PuzzleType::CUSTOM) {
        std::vector<Color> out;
        for (const auto& s : level.slots) {
            addDistinct(out, s.color);
        }
        return out;
    }
    if (level.puzzleObject == game::PuzzleObject::BOTTLE &&
        level.puzzleType == game::PuzzleType::PYRAMID) {
        return firstRows(scene.bottleColors, depth);
    }
    return firstRows(level.colorList, depth);
}

std::vector<Board> allBoards() {
    std::vector<Board> out;
    for (int index : {scenes::SceneCatalog::kNormalLevel, scenes::SceneCatalog::kChallengeLevel}) {
        scenes::SceneDesc scene = scenes::LevelLoader::loadScene(index);
        for (size_t i = 0; i < scene.levels.size(); ++i) {
            const scenes::LevelDesc& level = scene.levels[i];
            const std::string name =
                scene.file.stem().string() + " " + level.file.filename().string();
            if (!scene.challenge && static_cast<int>(i) == game::LevelManager::kProceduralLevel) {
                // Every depth the progression can deal: from 2 up to the deepest step a generated
                // slot reaches (or starts at, or restarts at).
                int deepest = game::LevelManager::kRestartDepth;
                for (size_t s = 4; s < scene.maxLevelReachs.size(); ++s) {
                    deepest = std::max(
                        {deepest, scene.maxLevelReachs[s], scene.currentStepOfLevel.at(s)});
                }
                for (int depth = 2; depth <= deepest; ++depth) {
                    out.push_back({name + " depth " + std::to_string(depth),
                                   firstRows(level.colorList, depth)});
                    out.push_back({name + " bottles depth " + std::to_string(depth),
                                   firstRows(scene.bottleColors, depth)});
                }
                continue;
            }
            out.push_back({name, colorsOf(level, scene, level.pyramidDepth)});
        }
    }
    return out;
}

TEST(Palette, EveryPairOnOneBoardStaysApartForEveryKindOfColourVision) {
    std::vector<Board> boards = allBoards();
    ASSERT_GT(boards.size(), 30u);
    float closest = 1e9f;
    for (const Board& b : boards) {
        SCOPED_TRACE(b.name);
        ASSERT_GE(b.colors.size(), 2u);
        for (size_t i = 0; i < b.colors.size(); ++i) {
            for (size_t j = i + 1; j < b.colors.size(); ++j) {
                for (engine::ColorVision v : ColorVisionModel::kAll) {
                    float d = ColorVisionModel::difference(b.colors[i], b.colors[j], v);
                    closest = std::min(closest, d);
                    EXPECT_GE(d, kApart)
                        << ColorVisionModel::name(v) << ": colours " << i << " and " << j;
                }
            }
        }
    }
    RecordProperty("closestPair", std::to_string(closest));
}

}  // namespace
