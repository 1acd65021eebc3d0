/*
 * Runs the window, GL context, input, sound and frame pacing for a game loop. In a frame,
 * frameDelta() notes the start time, pollInput() passes events on, draw() lets the renderers write
 * into a Frame's command list, present() executes and swaps it, and endFrame() sleeps off the time
 * left. With a render thread, present() runs there while the game thread records the other of two
 * Frames; without one, everything happens on the caller. The context is current on one thread at a
 * time, so while the render thread runs, GL work has to go through it.
 */
#include "backend/sdl/SdlBackend.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "backend/sdl/GlApi.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace backend {

SdlBackend::SdlBackend(SdlBackendOptions options) : options_(std::move(options)) {
    options_.width = std::clamp(options_.width, kMinSize, kMaxSize);
    options_.height = std::clamp(options_.height, kMinSize, kMaxSize);
    drawableW_ = options_.width;
    drawableH_ = options_.height;
}

SdlBackend::~SdlBackend() {
    close();
}

// Only video, a window with its context and the 3D renderer are required; if the UI, the panel,
// controllers or the render thread fail to start, the game goes on without them. On a backend
// already open this changes nothing and returns true.
bool SdlBackend::open() {
    if (isOpen()) {
        return true;
    }
    // A touch screen also reports a mouse; SdlInput ignores that copy. The mouse must not
    // report touches of its own.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("SDL video cannot start: ") + SDL_GetError();
        engine::Log::error(error_);
        return false;
    }
    videoStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    offscreen_ = driver && std::string_view(driver) == "offscreen";

    const bool autoSamples = options_.msaaSamples == SdlBackendOptions::kAutoSamples;
    // Automatic mode tries 4 samples and falls back to none if that window cannot be made or GL
    // turns out to run on the CPU. An explicit count is kept even on a software renderer, and 0
    // skips the first attempt.
    const int samples = autoSamples ? 4 : options_.msaaSamples;
    bool made = samples > 0 && createWindow(samples);
    if (made && autoSamples && softwareRenderer()) {
        // The window is still hidden, so trading it for one without samples shows no flicker.
        destroyWindow();
        made = false;
    }
    if (!made) {
        made = createWindow(0);
    }
    if (!made) {
        engine::Log::error(error_);
        close();
        return false;
    }
    SDL_ShowWindow(window_);

    // Holds whether the driver accepted the swap interval, not just whether it was asked for. When
    // false, the frame fences and endFrame() do the pacing.
    vsync_ = !offscreen_ && options_.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options_.vsync) {
        SDL_GL_SetSwapInterval(0);
    }
    updateSizes();
    int gotSamples = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &gotSamples);
    engine::Log::info("Window {}x{} (drawable {}x{}) on '{}', GL {} / {}, {}x multisampling",
                      windowW_, windowH_, drawableW_, drawableH_, driver ? driver : "?",
                      reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER)), gotSamples);

    contextProfile_ = currentGlProfile();
    if (!renderer_.init()) {
        error_ = "the 3D shaders do not build on this GL driver";
        engine::Log::error(error_);
        close();
        return false;
    }
    uiReady_ = ui_.init();
    if (uiReady_) {
        // Textured materials name sprites of the UI's atlas.
        renderer_.setTextureLookup([this](const std::string& name, GlRenderer::TextureRef& out) {
            return ui_.spriteTexture(name, out.texture, out.uvRect);
        });
    } else {
        engine::Log::warn("Screen UI and world labels are not drawn: their renderer did not start");
    }
    panelReady_ = panel_.init(window_, context_);
    if (!panelReady_) {
        engine::Log::warn("The debug panel is not available: it did not start");
    }

    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        // Opens the controllers already plugged in; if SDL announces them again by event,
        // addController() skips them.
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            addController(i);
        }
    } else {
        engine::Log::info("No game controller support: {}", SDL_GetError());
    }
    // Comes last because the setup above needs the context on this thread, and from here on the
    // render thread holds it.
    if (options_.renderThread) {
        startRenderThread();
    }
    // Zero makes the next frameDelta() return 1/60 s, unless a fixed delta is set, so loading time
    // does not count as game time.
    lastCounter_ = 0;
    quit_ = false;
    return true;
}

void SdlBackend::startRenderThread() {
    // A context is current on one thread at a time: this one lets it go for the render thread.
    SDL_GL_MakeCurrent(window_, nullptr);
    // On failure the context comes back to this thread and the renderers are given no render
    // thread, so draw() keeps working directly.
    if (!renderThread_.start(window_, context_)) {
        SDL_GL_MakeCurrent(window_, context_);
        return;
    }
    renderer_.setRenderThread(&renderThread_);
    ui_.setRenderThread(&renderThread_);
}

// Makes a hidden window and its context, or leaves both null with the reason in error_, so that
// open() can try again with other samples.
bool SdlBackend::createWindow(int samples) {
    // Attributes persist from one attempt to the next, so each attempt starts from the defaults.
    SDL_GL_ResetAttributes();
    requestGlContext(options_.gl);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);

    Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options_.width, options_.height, flags);
    if (!window_) {
        error_ = std::string("the window cannot be created: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error_ = std::string("no ") + glContextName(options_.gl) + " context: " + SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
#if defined(GL_MULTISAMPLE)
    // ES has no switch: a surface with samples always multisamples.
    if (samples > 0 && options_.gl == GlProfile::Core) {
        glEnable(GL_MULTISAMPLE);
    }
#endif
    return true;
}

void SdlBackend::requestGlContext(GlProfile profile) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, glMajor(profile));
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, glMinor(profile));
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile == GlProfile::Es
                                                         ? SDL_GL_CONTEXT_PROFILE_ES
                                                         : SDL_GL_CONTEXT_PROFILE_CORE);
}

// Looks for the names of Mesa's CPU rasterisers in the renderer string, which needs a current
// context. A null string counts as hardware.
bool SdlBackend::softwareRenderer() {
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string_view name = r ? r : "";
    return name.find("llvmpipe") != std::string_view::npos ||
           name.find("softpipe") != std::string_view::npos ||
           name.find("swrast") != std::string_view::npos;
}

void SdlBackend::destroyWindow() {
    if (context_) {
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

// The order keeps alive what each step needs: the render thread ends first and gives up the
// context, this thread takes it to free the GL objects, and only then do the context, the window
// and SDL's subsystems go. Steps check what was started and reset it, so this also works after a
// partial open() and when called twice.
void SdlBackend::close() {
    if (renderThread_.running()) {
        renderThread_.stop();
        renderer_.setRenderThread(nullptr);
        ui_.setRenderThread(nullptr);
    }
    renderer_.setCommands(nullptr);
    ui_.setCommands(nullptr);
    stopAudio();
    for (SDL_GameController* c : controllers_) {
        SDL_GameControllerClose(c);
    }
    controllers_.clear();
    if (context_) {
        SDL_GL_MakeCurrent(window_, context_);
        if (panelReady_) {
            panel_.shutdown();
        }
        if (uiReady_) {
            ui_.shutdown();
        }
        renderer_.setTextureLookup(nullptr);
        renderer_.shutdown();
        fences_.clear();
        framesInFlight_ = 0;
    }
    panelReady_ = uiReady_ = false;
    destroyWindow();
    if (videoStarted_) {
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        videoStarted_ = false;
    }
}

void SdlBackend::updateSizes() {
    if (!window_) {
        return;
    }
    // Window sizes are in screen units and drawable sizes in pixels: on a high-DPI display a
    // 1280x720 window may have a 2560x1440 drawable. input_ gets both.
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    drawableW_ = std::max(1, drawableW_);
    drawableH_ = std::max(1, drawableH_);
    input_.setSizes(windowW_, windowH_, drawableW_, drawableH_);
}

// Returns the seconds the game should advance: the fixed delta if set, 1/60 on the first call
// after open(), else the time since the last call, limited at both ends. With a maxFrameDelta of
// 0.1, a stall of 2 s moves the game by just 0.1 s.
float SdlBackend::frameDelta() {
    // The wait belongs to this frame's time: the game then moves by the pace frames are drawn at.
    // (The render thread waits for the driver itself, before it replays a frame.)
    if (isOpen() && !vsync_ && !renderThread_.running()) {
        fences_.waitForRoom();
        framesInFlight_ = fences_.inFlight();
    }
    uint64_t now = SDL_GetPerformanceCounter();
    frameStart_ = now;
    if (options_.fixedFrameDelta > 0.0f) {
        lastCounter_ = now;
        return options_.fixedFrameDelta;
    }
    if (lastCounter_ == 0) {
        lastCounter_ = now;
        return 1.0f / 60.0f;
    }
    double seconds = static_cast<double>(now - lastCounter_) /
                     static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    return std::clamp(static_cast<float>(seconds), 1e-4f, options_.maxFrameDelta);
}

void SdlBackend::pollInput(engine::Input& input) {
    // The event that waitWhilePaused() took came before those still queued, so it is handled
    // first.
    if (waited_) {
        SDL_Event first = *waited_;
        waited_.reset();
        handleEvent(first, input);
    }
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        handleEvent(ev, input);
    }
}

void SdlBackend::handleEvent(const SDL_Event& ev, engine::Input& input) {
    // The panel sees each event first, but consumed only travels on to input_.handle(); quitting,
    // resizing, pausing and controller changes happen either way.
    bool consumed = panelReady_ && panel_.processEvent(ev);
    if (std::optional<bool> paused = pauseChange(ev)) {
        engine::Application::notifyPause(*paused);
    }
    switch (ev.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_CLOSE) {
                quit_ = true;
            } else if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                       ev.window.event == SDL_WINDOWEVENT_RESIZED) {
                updateSizes();
            }
            break;
        case SDL_KEYDOWN:
            if (ev.key.keysym.sym == SDLK_F1 && !ev.key.repeat && panelReady_) {
                panel_.toggle();
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device this field is a device index, for a removed one an instance id;
            // the two are not interchangeable.
            addController(ev.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            removeController(ev.cdevice.which);
            break;
        default:
            break;
    }
    input_.handle(ev, input, consumed);
}

// Gives true for pause, false for resume and nullopt for events that change neither. Going to the
// background can report true twice, once for each of its two events.
std::optional<bool> SdlBackend::pauseChange(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            return false;
        case SDL_WINDOWEVENT:
            // Focus changes are left out on purpose: a window behind another is still on show.
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    return true;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    return false;
                default:
                    return std::nullopt;
            }
        default:
            return std::nullopt;
    }
}

void SdlBackend::waitWhilePaused() {
    // Taken off the queue rather than peeked at: a peek would leave SDL's end-of-poll marker in
    // front of whatever arrives next, and the next poll would stop before it.
    SDL_Event ev;
    // Sleeps for at most kPausedWaitMs and wakes early on an event. An event already held is not
    // overwritten: the call then returns at once until pollInput() has emptied waited_.
    if (isOpen() && !waited_ && SDL_WaitEventTimeout(&ev, kPausedWaitMs) == 1) {
        waited_ = ev;
    }
}

void SdlBackend::draw(engine::Engine& engine) {
    if (!isOpen()) {
        return;
    }
    const bool threaded = renderThread_.running();
    Frame& frame = frames_[recording_];
    frame.backend = this;
    if (threaded) {
        frame.commands.beginRecording();
    } else {
        frame.commands.callDirectly();
    }
    renderer_.setCommands(&frame.commands);
    ui_.setCommands(&frame.commands);
    renderer_.render(engine, drawableW_, drawableH_);
    if (uiReady_) {
        // Particles and world text need the camera's matrices; without a camera only the canvases
        // are drawn.
        if (renderer_.hadCamera()) {
            ui_.drawParticles(renderer_.view(), renderer_.projection());
            ui_.drawWorldText(renderer_.view(), renderer_.projection());
        }
        ui_.drawCanvases(drawableW_, drawableH_);
    }
    // The size is copied because a resize may change drawableW_ and drawableH_ before the render
    // thread presents this frame.
    frame.width = drawableW_;
    frame.height = drawableH_;
    frame.panel = panelReady_ && panel_.visible();
    frame.readBack = screenshotFile_ || keepFrames_;
    if (panelReady_ && !frame.panel) {
        // Hidden, it only keeps its frame clock: no GL.
        panel_.render();
    }
    ++framesDrawn_;
    if (!threaded || frame.panel || frame.readBack) {
        // The panel reads the game's state and a read-back is wanted now: the game waits.
        renderThread_.now([this, &frame] { present(frame); });
    } else {
        renderThread_.submit([](void* f) {
            auto* fr = static_cast<Frame*>(f);
            fr->backend->present(*fr);
        }, &frame);
        // With frame 1 in slot 0 and frame 2 in slot 1, submitting frame 2 waited until frame 1
        // was done, so frame 3 may record into slot 0. The Frame just handed over must stay
        // untouched until the next submit() returns.
        recording_ = 1 - recording_;
    }
    // A pending file also set readBack, so draw() waited for present() and lastFrame_ holds this
    // very frame.
    if (screenshotFile_) {
        screenshotResult_ = lastFrame_.savePng(*screenshotFile_);
        screenshotFile_.reset();
    }
}

// Runs on the thread that has the context. The read-back comes after the panel, so a screenshot
// includes it, and before the swap, which leaves the back buffer's content undefined.
void SdlBackend::present(Frame& frame) {
    // Without a render thread, frameDelta() has already done this wait.
    if (renderThread_.running() && !vsync_) {
        fences_.waitForRoom();
    }
    frame.commands.execute();
    if (frame.panel) {
        panel_.render();
    }
    if (frame.readBack) {
        lastFrame_ = Screenshot::readFramebuffer(frame.width, frame.height);
    }
    SDL_GL_SwapWindow(window_);
    if (!vsync_) {
        fences_.frameSubmitted();
        framesInFlight_ = fences_.inFlight();
    }
}

// Sleeps for what is left of the frame, counted from frameStart_. A positive argument beats the
// application's rate; if neither is set, vsync alone sets the pace, or 60 frames per second
// without it. At 30 per second with 10 ms spent, 33.3 - 10 gives a sleep of 23 ms.
void SdlBackend::endFrame(int targetFrameRate) {
    // Offscreen frames are for pictures and measurements: as fast as the driver draws them (the
    // frame fences keep the game from running ahead of it).
    if (offscreen_ || !isOpen()) {
        return;
    }
    int target = targetFrameRate > 0 ? targetFrameRate : engine::Application::targetFrameRate();
    // With vsync the swap already paces frames; only a slower target needs holding back.
    if (target <= 0 || (vsync_ && target >= 60)) {
        if (!vsync_ && target <= 0) {
            target = 60;
        } else {
            return;
        }
    }
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) /
                   static_cast<double>(SDL_GetPerformanceFrequency());
    double wait = 1.0 / target - spent;
    if (wait > 0.001) {
        SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
}

bool SdlBackend::startAudio(engine::AudioSystem& audio) {
    stopAudio();
    if (offscreen_) {
        // Offscreen runs make pictures and measurements; nobody is there to listen.
        engine::Log::info("Drawing offscreen: no audio device is opened; the game runs silent");
        return false;
    }
    audioSystem_ = &audio;
    // The callback keeps a pointer to audio and uses it on SDL's audio thread, so audio must live
    // until stopAudio().
    bool ok = audio_.open(
        [sys = &audio](float* out, int frames, int channels) { sys->mix(out, frames, channels); });
    if (ok) {
        audio.attachDevice(SdlAudio::kSampleRate);
    } else {
        audioSystem_ = nullptr;
    }
    return ok;
}

void SdlBackend::stopAudio() {
    // The device closes first, so no mix() call can be running when the audio system is detached.
    audio_.close();
    if (audioSystem_) {
        audioSystem_->detachDevice();
        audioSystem_ = nullptr;
    }
}

// Only notes the request; the next draw() saves the file and sets screenshotResult_. A second
// request before then replaces the first, and the reset keeps an older result from passing for the
// new one.
void SdlBackend::requestScreenshot(std::filesystem::path file) {
    screenshotFile_ = std::move(file);
    screenshotResult_.reset();
}

void SdlBackend::addController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) {
        return;
    }
    // Device indices shift as devices come and go, so the lasting instance id tells whether this
    // controller is already open. Without the check it could be listed twice.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* c : controllers_) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) {
            return;
        }
    }
    if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) {
        engine::Log::info("Game controller '{}' connected", SDL_GameControllerName(c));
        controllers_.push_back(c);
    }
}

void SdlBackend::removeController(SDL_JoystickID id) {
    for (size_t i = 0; i < controllers_.size(); ++i) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controllers_[i])) == id) {
            SDL_GameControllerClose(controllers_[i]);
            controllers_.erase(controllers_.begin() + static_cast<long>(i));
            return;
        }
    }
}

void SdlBackend::rumble(float strength, int milliseconds) {
    // A strength of 0.5 becomes 32767 of 65535. Values outside 0 to 1 are clamped first, as they
    // would not fit 16 bits.
    auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
    auto ms = static_cast<Uint32>(std::max(0, milliseconds));
    for (SDL_GameController* c : controllers_) {
        SDL_GameControllerRumble(c, level, level, ms);
    }
}

bool SdlBackend::openUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        engine::Log::warn("Cannot open {}: {}", url, SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace backend
