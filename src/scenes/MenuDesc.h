#pragma once
// The main menu as its content describes it: the screen's texts, the challenge map's grounds and
// colours, and how many challenge levels the map carries (those of the challenge scene).

#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace scenes {

struct MenuGroundDesc {
    std::string name;
    engine::Color color;
    engine::Color rim;
};

struct MenuDesc {
    std::filesystem::path file;
    std::string privacyPolicyUrl;

    std::string title, subtitle, levelCaption, play, homeTab, challengeTab, mapTitle, notReady;

    // One map button per level of the challenge scene, in its order.
    int challengeCount = 0;
    int buttonsPerGround = 5;
    float buttonSpacing = 2.1f;
    float groundGap = 1.4f;
    // Looks the grounds take in turn.
    std::vector<MenuGroundDesc> grounds;
    engine::Color water, locked, unlocked, completed, purchase, rewarded;
};

}  // namespace scenes
