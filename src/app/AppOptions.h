#pragma once
// What the command line asked the program to do.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "backend/sdl/GlProfile.h"

namespace app {

struct AppOptions {
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
    // A headless run without --frames stops by itself after this many.
    static constexpr int kDefaultHeadlessFrames = 300;
    // A screenshot without --frames is taken after this many, once the scene has settled.
    static constexpr int kDefaultScreenshotFrames = 30;

    std::optional<std::filesystem::path> dataDir;
    // The content folder; else the one installed beside the program, else the source tree's.
    std::optional<std::filesystem::path> content;
    std::optional<uint32_t> seed;
    bool headless = false;
    int frames = 0;  // 0: until quit (headless: kDefaultHeadlessFrames)
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    bool sizeGiven = false;  // headless runs use the 1080 x 1920 reference unless told
    std::optional<std::filesystem::path> screenshot;
    bool gallery = false;
    std::optional<std::filesystem::path> remoteConfig;
    bool offline = false;
    // The simulated ad networks' profile instead of content/ads/network_profile.json.
    std::optional<std::filesystem::path> adProfile;
    // A scenario to run instead of playing ("-": standard input).
    std::optional<std::string> script;
    // Normal levels for the autoplay bot to play instead of a person (0: none).
    int autoplay = 0;
    // The build index to start at instead of the splash (a script starts in it as after `load`).
    std::optional<int> scene;
    // Challenge levels for the challenge bot to play (0: none).
    int autoplayChallenges = 0;
    // The window's OpenGL: desktop 3.3 core, or ES 3.0 as on phones.
    backend::GlProfile gl = backend::kDefaultGlProfile;
    // Whether the window draws on a thread of its own; off is for a driver that objects.
    bool renderThread = true;
    // Whether a bot plays instead of a person.
    bool bot() const { return autoplay > 0 || autoplayChallenges > 0; }
};

}  // namespace app
