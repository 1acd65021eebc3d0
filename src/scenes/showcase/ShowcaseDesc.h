#pragma once
// The showcase scene as its content describes it: the texts of the screen, the look of the
// world, and per station its title, help line, labels, numbers and colours.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace scenes {

struct StationDesc {
    std::string key;
    std::string title;
    std::string help;
    std::map<std::string, std::string> texts;
    std::map<std::string, float> numbers;
    std::map<std::string, engine::Color> colors;

    // Read on load for every name the station asks for, so these never miss.
    const std::string& text(const std::string& name) const { return texts.at(name); }
    float number(const std::string& name) const { return numbers.at(name); }
    const engine::Color& color(const std::string& name) const { return colors.at(name); }
};

struct ShowcaseDesc {
    std::filesystem::path file;
    std::string statusFormat;
    std::vector<std::string> stateNames;  // NotStarted, Started, GameOver, Win
    std::string restart;
    float blendTime = 1.0f;
    engine::Color background, panel, button, selectedButton, ink, labelInk;
    std::vector<StationDesc> stations;

    const StationDesc& station(const std::string& key) const;
};

}  // namespace scenes
