#pragma once
// What the window front end is asked to open. Free of SDL, so the program can fill it in without
// the window's libraries.

#include <string>

#include "backend/sdl/GlProfile.h"

namespace backend {

struct SdlBackendOptions {
    // The window sizes the program accepts, in pixels, on either side.
    static constexpr int kMinSize = 200;
    static constexpr int kMaxSize = 4096;

    int width = 540;
    int height = 960;
    std::string title = "Slot Sort";
    bool vsync = true;
    // Longest frame the game is told about, so a stall does not fling pieces across the board.
    float maxFrameDelta = 0.1f;
    // Multisampling, dropped when the driver refuses it. kAutoSamples: 4 on a GPU, none on a
    // software rasteriser, where it would cost more than twice the frame.
    static constexpr int kAutoSamples = -1;
    int msaaSamples = kAutoSamples;
    // Desktop GL 3.3 core, or GL ES 3.0 as on phones.
    GlProfile gl = kDefaultGlProfile;
    // Seconds every frame lasts for the game, instead of the time that really passed (0); for
    // pictures and tests that must come out the same run after run.
    float fixedFrameDelta = 0.0f;
    // GL calls made on a thread of the window's own, while the game thread goes on with the next
    // frame; off, the game thread makes them itself.
    bool renderThread = true;
};

}  // namespace backend
