#pragma once
// A level scene as the content describes it: the level manager's lists and the level objects in
// child order, plus the defaults level the piece catalogue takes its bottle colours from.

#include <filesystem>
#include <vector>

#include "scenes/LevelDesc.h"
#include "scenes/SymbolTable.h"

namespace scenes {

struct SceneDesc {
    std::filesystem::path file;
    bool challenge = false;

    bool testMode = false;
    std::vector<int> maxLevelReachs;
    std::vector<int> currentStepOfLevel;
    std::vector<int> hexalvlpen;
    std::vector<int> hexapencustom;
    std::vector<int> hexalvlhexapen;
    std::vector<int> pencustom;

    std::vector<LevelDesc> levels;
    // Row colours of the defaults file; bottle pyramids show them (their bottles are never
    // recoloured).
    std::vector<engine::Color> bottleColors;
    // The colour-blind help's symbols (levels/symbols.json).
    SymbolTable symbols;
};

}  // namespace scenes
