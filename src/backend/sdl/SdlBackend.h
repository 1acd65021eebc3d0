#pragma once
// The window front end: an SDL2 window with an OpenGL 3.3 core or ES 3.0 context (or SDL's
// offscreen driver when there is no display), real-time frames, mouse/touch/keys as engine input,
// the sound card, screenshots and game-controller rumble. Draws the 3D scene, then world labels,
// screen canvases and the debug panel (F1) on top.

#include <SDL2/SDL.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/sdl/DebugOverlay.h"
#include "backend/sdl/FrameFences.h"
#include "backend/sdl/GlApi.h"
#include "backend/sdl/GlCommandList.h"
#include "backend/sdl/GlRenderer.h"
#include "backend/sdl/RenderThread.h"
#include "backend/sdl/Screenshot.h"
#include "backend/sdl/SdlAudio.h"
#include "backend/sdl/SdlBackendOptions.h"
#include "backend/sdl/SdlInput.h"
#include "backend/sdl/UiRenderer.h"
#include "engine/core/Backend.h"

namespace engine {
class AudioSystem;
}

namespace backend {

class SdlBackend : public engine::Backend {
  public:
    static constexpr int kMinSize = SdlBackendOptions::kMinSize;
    static constexpr int kMaxSize = SdlBackendOptions::kMaxSize;
    // Without vsync, frames the driver may still be drawing when the next one starts: enough to
    // overlap the game's work with the driver's, few enough that a slow rasteriser keeps memory
    // flat.
    static constexpr int kMaxFramesInFlight = 2;
    // Longest sleep of a paused frame waiting for the window's next event.
    static constexpr int kPausedWaitMs = 100;

    explicit SdlBackend(SdlBackendOptions options = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Opens the window, its GL context and the draw passes. False with the reason in error()
    // (and the log) when that is not possible here.
    bool open();
    void close();
    bool isOpen() const { return context_ != nullptr; }
    const std::string& error() const { return error_; }
    // SDL's offscreen driver: no display, no vsync, nothing shown.
    bool offscreen() const { return offscreen_; }
    GlProfile glProfile() const { return options_.gl; }
    // The profile the context really is, as its GL_VERSION string says (read when it opened:
    // the context is current on the render thread after that).
    GlProfile contextProfile() const { return contextProfile_; }
    // Asks SDL for a context of this profile on the next window (after SDL_GL_ResetAttributes).
    static void requestGlContext(GlProfile profile);

    // --- engine::Backend ---
    float frameDelta() override;
    void pollInput(engine::Input& input) override;
    void draw(engine::Engine& engine) override;
    int screenWidth() const override { return drawableW_; }
    int screenHeight() const override { return drawableH_; }
    bool quitRequested() const override { return quit_; }
    void endFrame(int targetFrameRate) override;
    void waitWhilePaused() override;

    // The app pause change an event stands for: minimised or sent to the background pauses,
    // restored or back in the foreground resumes; anything else (focus among them) is none.
    static std::optional<bool> pauseChange(const SDL_Event& ev);

    // Plays the engine's mixer through the sound card; silent (logged once) without one. Stop
    // before the engine goes away.
    bool startAudio(engine::AudioSystem& audio);
    void stopAudio();

    // Saves the next drawn frame as a PNG; screenshotResult() says how that went.
    void requestScreenshot(std::filesystem::path file);
    std::optional<bool> screenshotResult() const { return screenshotResult_; }
    // Keeps a copy of every drawn frame (tests read pixels from it).
    void setKeepFrames(bool keep) { keepFrames_ = keep; }
    const Screenshot& lastFrame() const { return lastFrame_; }

    // Rumbles every open game controller; strength 0..1.
    void rumble(float strength, int milliseconds);
    // Opens a web page in the system browser.
    static bool openUrl(const std::string& url);

    SDL_Window* window() const { return window_; }
    GlRenderer& renderer() { return renderer_; }
    UiRenderer& ui() { return ui_; }
    DebugOverlay& debugOverlay() { return panel_; }
    int64_t framesDrawn() const { return framesDrawn_; }
    // Frames submitted and not yet seen finished by the driver (none when vsync paces them).
    int framesInFlight() const { return framesInFlight_.load(); }
    // Whether GL calls run on the render thread (see SdlBackendOptions::renderThread).
    bool drawsOnRenderThread() const { return renderThread_.running(); }
    // CPU time the render thread has used so far, in seconds (0 without one).
    double renderThreadCpuSeconds() const { return renderThread_.cpuSeconds(); }
    // Returns once the frames handed to the render thread are on screen (swapped).
    void waitForRenderThread() { renderThread_.waitIdle(); }

  private:
    // One frame's GL calls as the render thread gets them, with what it does after them.
    struct Frame {
        SdlBackend* backend = nullptr;
        GlCommandList commands;
        int width = 0, height = 0;
        bool panel = false;     // the debug panel draws on top
        bool readBack = false;  // the picture is kept in lastFrame_
    };
    // Where the GL context is current: the frame's recorded calls, then the panel, read-back and
    // swap.
    void present(Frame& frame);
    void startRenderThread();

    bool createWindow(int samples);
    static bool softwareRenderer();
    void destroyWindow();
    void updateSizes();
    void handleEvent(const SDL_Event& ev, engine::Input& input);
    void addController(int deviceIndex);
    void removeController(SDL_JoystickID id);

    SdlBackendOptions options_;
    std::string error_;
    bool videoStarted_ = false;
    bool offscreen_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool vsync_ = false;
    GlProfile contextProfile_ = kDefaultGlProfile;
    int windowW_ = 0, windowH_ = 0;
    int drawableW_ = 0, drawableH_ = 0;
    bool quit_ = false;
    // The event a paused frame woke up for; the next poll handles it first.
    std::optional<SDL_Event> waited_;

    uint64_t lastCounter_ = 0;
    uint64_t frameStart_ = 0;
    FrameFences fences_{kMaxFramesInFlight};
    std::atomic<int> framesInFlight_ = 0;
    RenderThread renderThread_;
    // Recorded into in turn: one is replayed while the next frame records into the other.
    Frame frames_[2];
    int recording_ = 0;

    SdlInput input_;
    GlRenderer renderer_;
    UiRenderer ui_;
    DebugOverlay panel_;
    bool uiReady_ = false, panelReady_ = false;

    SdlAudio audio_;
    engine::AudioSystem* audioSystem_ = nullptr;

    std::vector<SDL_GameController*> controllers_;

    std::optional<std::filesystem::path> screenshotFile_;
    std::optional<bool> screenshotResult_;
    bool keepFrames_ = false;
    Screenshot lastFrame_;
    int64_t framesDrawn_ = 0;
};

}  // namespace backend
