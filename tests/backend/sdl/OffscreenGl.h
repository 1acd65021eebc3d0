#pragma once
// Offscreen OpenGL for the window tests: SDL's offscreen driver over EGL (Mesa's llvmpipe here),
// so the render tests run without a display. Each opener says why when there is no context, and
// the tests fail with that reason rather than skip.

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "backend/sdl/GlApi.h"
#include "backend/sdl/SdlBackend.h"

namespace sdltest {

// The whole window backend, drawing offscreen.
inline std::unique_ptr<backend::SdlBackend> openOffscreenBackend(int width, int height,
                                                                 std::string& why) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    backend::SdlBackendOptions o;
    o.width = width;
    o.height = height;
    auto window = std::make_unique<backend::SdlBackend>(o);
    if (!window->open()) {
        why =
            "No offscreen OpenGL 3.3 context on this machine (SDL offscreen driver over EGL, "
            "e.g. Mesa llvmpipe): " +
            window->error();
        return nullptr;
    }
    return window;
}

// A bare hidden window and GL context, for the passes that are tested without the backend.
class OffscreenContext {
  public:
    OffscreenContext() = default;
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;
    ~OffscreenContext() { close(); }

    bool open(const char* title, int width, int height, std::string& why) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why = SDL_GetError();
            return false;
        }
        videoUp_ = true;
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, backend::kGlMajor);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, backend::kGlMinor);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, backend::kGlEs
                                                             ? SDL_GL_CONTEXT_PROFILE_ES
                                                             : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                   height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) {
            why = SDL_GetError();
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            why = std::string("No offscreen OpenGL context: ") + SDL_GetError();
            return false;
        }
        SDL_GL_MakeCurrent(window_, context_);
        glViewport(0, 0, width, height);
        return true;
    }

    void close() {
        if (context_) {
            SDL_GL_DeleteContext(context_);
            context_ = nullptr;
        }
        if (window_) {
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
        if (videoUp_) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            videoUp_ = false;
        }
    }

    SDL_Window* window() const { return window_; }
    SDL_GLContext context() const { return context_; }

  private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoUp_ = false;
};

}  // namespace sdltest
