/*
 * Keeps process-wide settings in one shared struct that the static methods read and write. Frame
 * rate, quality and quit are only recorded here for callers to poll. Opening a page checks the
 * address first, then hands it to the installed opener, while the pause calls go straight to the
 * engine and store nothing.
 */
#include "engine/core/Application.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
struct AppState {
    int targetFrameRate = 60;
    int quality = Application::kMaxQuality;
    bool expensive = true;
    bool quit = false;
    std::function<bool(const std::string&)> opener;
};
AppState& app() {
    // Built on the first call, so other static initialisers can use it in any order.
    static AppState s;
    return s;
}

bool hasWebScheme(std::string_view url) {
    auto starts = [&](std::string_view p) {
        if (url.size() <= p.size()) {
            return false;
        }
        for (size_t i = 0; i < p.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) {
                return false;
            }
        }
        return true;
    };
    return starts("http://") || starts("https://");
}
}  // namespace

int Application::targetFrameRate() {
    return app().targetFrameRate;
}
void Application::setTargetFrameRate(int fps) {
    app().targetFrameRate = fps;
}
int Application::qualityLevel() {
    return app().quality;
}

void Application::setQualityLevel(int level, bool applyExpensiveChanges) {
    app().quality = std::clamp(level, 0, kMaxQuality);
    app().expensive = applyExpensiveChanges;
}

bool Application::lastQualityChangeExpensive() {
    return app().expensive;
}

bool Application::openUrl(std::string_view url) {
    bool unsafeChar = std::any_of(url.begin(), url.end(), [](char ch) {
        auto u = static_cast<unsigned char>(ch);
        // The cast makes bytes from 0x80 up read as 128 to 255, so UTF-8 text passes while spaces
        // and control characters do not.
        return u <= 0x20 || u == 0x7F || ch == '"' || ch == '\'' || ch == '`';
    });
    if (!hasWebScheme(url) || unsafeChar) {
        // Shown without control characters so a hostile address cannot forge log lines.
        std::string shown(url);
        std::replace_if(
            shown.begin(), shown.end(),
            [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F; }, '?');
        Log::warn("Refusing to open '{}': only http and https addresses are opened", shown);
        return false;
    }
    if (!app().opener) {
        Log::info("No web page opener installed; not opening {}", url);
        return false;
    }
    return app().opener(std::string(url));
}

void Application::setUrlOpener(std::function<bool(const std::string&)> opener) {
    // An empty function uninstalls the opener: openUrl then logs and returns false.
    app().opener = std::move(opener);
}

void Application::quit() {
    // Stays set until resetQuit().
    app().quit = true;
}
bool Application::quitRequested() {
    return app().quit;
}
void Application::resetQuit() {
    app().quit = false;
}

void Application::notifyPause(bool paused) {
    if (Engine::exists()) {
        Engine::get().setPaused(paused);
    }
}

bool Application::paused() {
    return Engine::exists() && Engine::get().paused();
}

}  // namespace engine
