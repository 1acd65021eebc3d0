/*
 * Turns a key's written name into an engine key, and lists the names it accepts. A single letter
 * or digit is worked out by arithmetic from Key::A or Key::Num0. Longer names are looked up in one
 * table, which the listing walks too, so a new row there is both parsed and listed.
 */
#include "app/KeyNames.h"

#include <array>
#include <cctype>
#include <utility>

namespace app {
namespace {

using engine::Key;

// Words for the keys that are not a single letter or digit.
constexpr std::array<std::pair<const char*, Key>, 16> kWords = {{
    {"Escape", Key::Escape},
    {"Return", Key::Return},
    {"Space", Key::Space},
    {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},
    {"Left", Key::Left},
    {"Right", Key::Right},
    {"Up", Key::Up},
    {"Down", Key::Down},
    {"F1", Key::F1},
    {"F2", Key::F2},
    {"F3", Key::F3},
    {"F4", Key::F4},
    {"F5", Key::F5},
    {"F12", Key::F12},
    {"Enter", Key::Return},
}};

bool sameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts are needed because tolower is undefined for a negative char other than EOF.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<Key> KeyNames::parse(std::string_view name) {
    if (name.size() == 1) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if (c >= 'A' && c <= 'Z') {
            // Relies on Key holding A to Z without gaps: 'd' becomes 'D', 3 past 'A', so the
            // result is Key::A + 3.
            return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
        }
        if (c >= '0' && c <= '9') {
            return static_cast<Key>(static_cast<int>(Key::Num0) + (c - '0'));
        }
        return std::nullopt;
    }
    for (const auto& [word, key] : kWords) {
        if (sameWord(name, word)) {
            return key;
        }
    }
    return std::nullopt;
}

std::string KeyNames::known() {
    std::string out = "A to Z, 0 to 9";
    for (const auto& [word, key] : kWords) {
        out += ", ";
        out += word;
    }
    return out;
}

}  // namespace app
