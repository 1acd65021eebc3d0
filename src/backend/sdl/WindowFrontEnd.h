#pragma once
// The window as the program drives it, free of SDL: the window front end lives in a module of
// its own (see WindowModule.h) that the program loads only when it opens a window, so a headless
// run loads none of the window's libraries.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class AudioSystem;
class Backend;
}  // namespace engine

namespace backend {

class WindowFrontEnd {
  public:
    virtual ~WindowFrontEnd() = default;

    // Opens the window and its GL context. False with the reason in error() when that is not
    // possible here.
    virtual bool open() = 0;
    virtual const std::string& error() const = 0;
    // What the engine runs on once the window is open.
    virtual engine::Backend& backend() = 0;

    // Plays the engine's mixer through the sound card; stop before the engine goes away.
    virtual bool startAudio(engine::AudioSystem& audio) = 0;
    virtual void stopAudio() = 0;

    // Saves the next drawn frame as a PNG; screenshotResult() says how that went (empty until
    // it was tried).
    virtual void requestScreenshot(std::filesystem::path file) = 0;
    virtual std::optional<bool> screenshotResult() const = 0;

    // The person closed the window.
    virtual bool quitRequested() const = 0;
    // Rumbles every open game controller; strength 0..1.
    virtual void rumble(float strength, int milliseconds) = 0;
    // Opens a web page in the system browser.
    virtual bool openUrl(const std::string& url) = 0;
};

}  // namespace backend
