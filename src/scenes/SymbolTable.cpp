/*
 * Loads the colour-blind symbols: each entry under "symbols" pairs a palette colour with its text,
 * and the strings under "spares" follow as a plain list. Both go through readSymbol and share one
 * set of strings already seen, so no text can stand for two things across the two lists. Anything
 * malformed ends the load through the reader of the field at fault.
 */
#include "scenes/SymbolTable.h"

#include <set>

#include "engine/resources/ContentReader.h"
#include "engine/resources/Resources.h"

namespace scenes {

namespace {

// A glyph or two: a badge holds no more.
std::string readSymbol(const engine::ContentReader& field, std::set<std::string>& seen) {
    std::string s = field.as<std::string>();
    // The limit is in bytes, not characters: two UTF-8 characters take at most 2 x 4 = 8.
    if (s.empty() || s.size() > 8) {
        field.fail("a symbol of one or two characters");
    }
    if (!seen.insert(s).second) {
        field.fail("a symbol no other colour has (\"" + s + "\" is taken)");
    }
    return s;
}

}  // namespace

SymbolTable SymbolTable::load(const std::filesystem::path& file, const Palette& palette) {
    nlohmann::json doc = engine::Resources::parseFile(file);
    engine::ContentReader root(file, doc);
    if (!doc.is_object()) {
        root.fail("an object with \"symbols\" and \"spares\"");
    }
    SymbolTable t;
    std::set<std::string> seen;
    engine::ContentReader symbols = root.child("symbols");
    if (!symbols.present() || !symbols.json().is_object()) {
        symbols.fail("an object of palette names and their symbols");
    }
    for (const std::string& name : symbols.keys()) {
        engine::ContentReader field = symbols.child(name);
        // Checked before palette.color is asked, so the lookup below only gets names the palette
        // has.
        if (!palette.has(name)) {
            field.fail("the symbol of a colour named in palette.json (\"" + name +
                       "\" is not one)");
        }
        t.symbols.push_back({palette.color(name), readSymbol(field, seen)});
    }
    engine::ContentReader spares = root.child("spares");
    if (!spares.present() || !spares.json().is_array()) {
        spares.fail("an array of symbols");
    }
    // Read after the symbols, so when a spare repeats a colour's symbol it is the spare that is
    // reported.
    for (size_t i = 0; i < spares.size(); ++i) {
        t.spares.push_back(readSymbol(spares.at(i), seen));
    }
    return t;
}

}  // namespace scenes
