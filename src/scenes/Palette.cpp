/*
 * Turns JSON colour fields into Color values, relying on fail() to throw and so end the read.
 * Loading passes each entry of the file through readArray, so a palette entry must be an array and
 * cannot name another entry. Later reads look a name up in that map or parse an array by the same
 * rules.
 */
#include "scenes/Palette.h"

#include "engine/resources/Resources.h"

namespace scenes {

using engine::Color;
using engine::ContentReader;

Palette Palette::load(const std::filesystem::path& file) {
    // Holds the document while doc and root refer to it.
    std::shared_ptr<const nlohmann::json> kept = engine::Resources::cachedFile(file);
    const nlohmann::json& doc = *kept;
    ContentReader root(file, doc);
    if (!doc.is_object()) {
        root.fail("an object of named colours");
    }
    Palette p;
    for (const std::string& name : root.keys()) {
        p.colours_[name] = readArray(root.child(name));
    }
    return p;
}

Color Palette::readArray(const ContentReader& field) {
    if (!field.present() || !field.json().is_array() || (field.size() != 3 && field.size() != 4)) {
        field.fail("a colour: [r, g, b] or [r, g, b, a] with channels 0..1");
    }
    // Alpha starts at 1, so [0.2, 0.4, 0.6] is opaque.
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < field.size(); ++i) {
        ContentReader c = field.at(i);
        float v = c.as<float>();
        // Written as a negation so that NaN, which fails both comparisons, is refused too.
        if (!(v >= 0.0f && v <= 1.0f)) {
            c.fail("a colour channel from 0 to 1");
        }
        ch[i] = v;
    }
    return Color(ch[0], ch[1], ch[2], ch[3]);
}

Color Palette::read(const ContentReader& field) const {
    if (field.present() && field.json().is_string()) {
        std::string name = field.as<std::string>();
        auto it = colours_.find(name);
        if (it == colours_.end()) {
            field.fail("a colour name from palette.json (\"" + name + "\" is not one)");
        }
        return it->second;
    }
    // A missing field passes this check and is refused by readArray.
    if (field.present() && !field.json().is_array()) {
        field.fail("a palette name or an [r, g, b, a] array");
    }
    return readArray(field);
}

}  // namespace scenes
