#pragma once
// The named colours of the level content, and the reading of a colour field that holds either a
// palette name or an [r, g, b, a] array.

#include <filesystem>
#include <map>
#include <string>

#include "engine/math/Color.h"
#include "engine/resources/ContentReader.h"

namespace scenes {

class Palette {
  public:
    // Throws ContentError for a missing file, a bad colour or a bad name.
    static Palette load(const std::filesystem::path& file);

    // A palette name or an array of 3 or 4 channels in 0..1; anything else is a ContentError
    // naming the field.
    engine::Color read(const engine::ContentReader& field) const;
    bool has(const std::string& name) const { return colours_.count(name) > 0; }
    // The colour of a name has() knows.
    const engine::Color& color(const std::string& name) const { return colours_.at(name); }
    size_t size() const { return colours_.size(); }

  private:
    static engine::Color readArray(const engine::ContentReader& field);

    std::map<std::string, engine::Color> colours_;
};

}  // namespace scenes
