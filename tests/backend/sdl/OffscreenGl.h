#pragma once
// Offscreen OpenGL for the window tests: SDL's offscreen driver over EGL (Mesa's llvmpipe here),
// so the render tests run without a display. Each opener says why when there is no context, and
// the tests fail with that reason rather than skip.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "backend/sdl/GlApi.h"
#include "backend/sdl/SdlBackend.h"

namespace backend {
// Test output names the profile rather than its bytes.
inline void PrintTo(GlProfile p, std::ostream* os) {
    *os << glContextName(p);
}
}  // namespace backend

namespace sdltest {

// The whole window backend, drawing offscreen.
inline std::unique_ptr<backend::SdlBackend> openOffscreenBackend(backend::SdlBackendOptions o,
                                                                 std::string& why) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto window = std::make_unique<backend::SdlBackend>(o);
    if (!window->open()) {
        why = std::string("No offscreen ") + backend::glContextName(o.gl) +
              " context on this machine (SDL offscreen driver over EGL, e.g. Mesa llvmpipe): " +
              window->error();
        return nullptr;
    }
    return window;
}

inline std::unique_ptr<backend::SdlBackend> openOffscreenBackend(
    int width, int height, std::string& why, backend::GlProfile gl = backend::kDefaultGlProfile) {
    backend::SdlBackendOptions o;
    o.width = width;
    o.height = height;
    o.gl = gl;
    return openOffscreenBackend(o, why);
}

// Test names for the profiles a parameterised test runs on.
inline std::string profileName(const ::testing::TestParamInfo<backend::GlProfile>& info) {
    return info.param == backend::GlProfile::Es ? "Es" : "Core";
}

// Runs every case of a suite parameterised by GlProfile on desktop GL and on GL ES.
#define SDLTEST_ON_BOTH_PROFILES(Suite)                                                           \
    INSTANTIATE_TEST_SUITE_P(Profiles, Suite,                                                     \
                             ::testing::Values(backend::GlProfile::Core, backend::GlProfile::Es), \
                             sdltest::profileName)

// A bare hidden window and GL context, for the passes that are tested without the backend.
class OffscreenContext {
  public:
    OffscreenContext() = default;
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;
    ~OffscreenContext() { close(); }

    bool open(const char* title, int width, int height, std::string& why,
              backend::GlProfile gl = backend::kDefaultGlProfile) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why = SDL_GetError();
            return false;
        }
        videoUp_ = true;
        SDL_GL_ResetAttributes();
        backend::SdlBackend::requestGlContext(gl);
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
