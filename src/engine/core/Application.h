#pragma once
// Process-level settings and requests: frame rate, quality level, web pages, pause and quit.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Application {
  public:
    static constexpr int kMaxQuality = 5;

    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    static int qualityLevel();
    // Levels outside 0..5 are clamped; the flag is kept for the renderer to honour.
    static void setQualityLevel(int level, bool applyExpensiveChanges = true);
    static bool lastQualityChangeExpensive();

    // Only http and https addresses are opened; anything else is refused with a log line.
    static bool openUrl(std::string_view url);
    // The platform installs what actually opens a page (a browser, or a recorder in tests).
    static void setUrlOpener(std::function<bool(const std::string&)> opener);

    static void quit();
    static bool quitRequested();
    static void resetQuit();

    // The running engine's pause: every component hears of a change, and a paused engine's
    // frames run nothing (see Engine::setPaused). Without an engine there is nothing to pause.
    static void notifyPause(bool paused);
    static bool paused();
};

}  // namespace engine
