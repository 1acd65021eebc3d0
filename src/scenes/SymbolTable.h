#pragma once
// The colour-blind help's symbols from levels/symbols.json: one symbol per palette colour, and
// spares for colours given as arrays.

#include <filesystem>
#include <string>
#include <vector>

#include "game/board/ColorBlindHelp.h"
#include "scenes/Palette.h"

namespace scenes {

struct SymbolTable {
    std::vector<game::ColorBlindHelp::Symbol> symbols;
    std::vector<std::string> spares;

    // Throws ContentError for a missing file, a name the palette lacks, an empty or overlong
    // symbol, or a symbol given twice.
    static SymbolTable load(const std::filesystem::path& file, const Palette& palette);
};

}  // namespace scenes
