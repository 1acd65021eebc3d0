// The largest level the game deals (a cube of ten rows: 100 slots, 100 pieces, their labels, the
// level's screen UI) played in the window renderer on SDL's offscreen driver (Mesa's software
// rasteriser here), idle and while a finger drags a piece across the board.
//
// What counts is the CPU time of the game's thread per frame: the game's frame and everything the
// renderer and the GL driver do on that thread, read from the thread's own CPU clock. Waits for
// the rasteriser (the frame fences, the swap, glFinish) block the thread and so add nothing to
// that clock, and the rasteriser's worker threads have clocks of their own; the process's CPU
// time, which includes them, and the wall time are reported beside it. Medians over the frames.
//
// With the render thread (thread:1, as the game runs) the GL calls and the driver's front end
// run on that thread, while the game thread goes on with the next frame: their cost is not saved
// but moved, and render_thread_cpu_ms reports it per frame (the render thread's CPU clock over
// each measured frame, which then mostly replays the frame before). thread:0 makes every GL call
// on the game thread, as before the render thread, and waits with glFinish after each frame;
// thread:1 does not wait, so wall_ms is the pipelined pace.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "CubeOfTen.h"
#include "DataFolder.h"
#include "backend/sdl/GlApi.h"
#include "backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "game/board/PenSlot.h"
#include "game/interaction/Draggable.h"
#include "game/level/GameManager.h"
#include "scenes/LevelScene.h"

namespace {

double seconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double median(std::vector<double> v) {
    if (v.empty()) {
        return 0;
    }
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The window backend, with the thread CPU time of its draw step (the 3D scene, labels, screen
// UI and swap, as the renderer and the driver spend it on this thread) kept per frame.
class TimedWindow : public backend::SdlBackend {
  public:
    using SdlBackend::SdlBackend;
    void draw(engine::Engine& engine) override {
        double t0 = seconds(CLOCK_THREAD_CPUTIME_ID);
        SdlBackend::draw(engine);
        lastDraw = seconds(CLOCK_THREAD_CPUTIME_ID) - t0;
    }
    double lastDraw = 0;
};

// The cube of ten in a data folder of its own, drawn at the default window size with game time
// advancing 1/60 s a frame.
struct WindowCubeLevel {
    static constexpr float kFrameTime = 1.0f / 60.0f;

    benchsupport::DataFolder data;
    std::unique_ptr<TimedWindow> window;
    std::unique_ptr<engine::Engine> e;
    std::string error;

    WindowCubeLevel(int msaaSamples, bool renderThread) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::PrefStore::current().setInt("ChallengeLevel", 0);
        backend::SdlBackendOptions options;
        options.msaaSamples = msaaSamples;
        options.fixedFrameDelta = kFrameTime;
        options.renderThread = renderThread;
        // RENDER_BOARD_SIZE=WxH draws another window size, to look at the board in other shapes.
        if (const char* size = getenv("RENDER_BOARD_SIZE")) {
            if (sscanf(size, "%dx%d", &options.width, &options.height) != 2) {
                error = std::string("RENDER_BOARD_SIZE wants WxH; got '") + size + "'";
                return;
            }
        }
        window = std::make_unique<TimedWindow>(options);
        if (!window->open()) {
            error = "no offscreen GL context: " + window->error();
            return;
        }
        e = std::make_unique<engine::Engine>(window.get());
        engine::Random::seed(1);
        scenes::SceneDesc desc = benchsupport::cubeOfTenScene(600);
        e->registerScene(benchsupport::kCubeOfTenScene, "Challenge",
                         [desc](engine::Scene&) { scenes::LevelScene::build(desc); });
        e->loadScene(benchsupport::kCubeOfTenScene);
        e->runFrames(4);
        if (!benchsupport::cubeOfTenDealt()) {
            error = "the board was not dealt";
        }
    }
    ~WindowCubeLevel() {
        e.reset();
        window.reset();
    }

    // A left-button mouse event at a screen point (origin bottom-left), as SDL reports it.
    void mouse(Uint32 type, engine::Vec2 at) {
        SDL_Event ev{};
        ev.type = type;
        const int x = static_cast<int>(at.x);
        const int y = window->screenHeight() - static_cast<int>(at.y);
        if (type == SDL_MOUSEMOTION) {
            ev.motion.x = x;
            ev.motion.y = y;
            ev.motion.state = SDL_BUTTON_LMASK;
        } else {
            ev.button.button = SDL_BUTTON_LEFT;
            ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            ev.button.x = x;
            ev.button.y = y;
        }
        SDL_PushEvent(&ev);
    }
    static engine::Vec2 screenOf(const engine::Vec3& p) {
        engine::Vec3 s = engine::Camera::main()->worldToScreenPoint(p);
        return {s.x, s.y};
    }
    static game::Draggable* piece(size_t slot) {
        return game::PyramidGenerator::instance->pyramidCubeList[slot]
            ->getComponent<game::PenSlot>()
            ->innerDraggable.get();
    }
    static bool started() {
        const game::GameManager* gm = game::GameManager::Instance.get();
        return gm && gm->_gameState == game::GameState::Started;
    }

    // Taps the start overlay, then picks up the piece of slot 45: the level is in play with a
    // piece in hand. False with the reason in `error` when the game does not follow.
    bool pickUp(engine::Vec2& from, engine::Vec2& to) {
        from = screenOf(piece(45)->transform().position());
        mouse(SDL_MOUSEBUTTONDOWN, from);
        e->frame();
        mouse(SDL_MOUSEBUTTONUP, from);
        e->frame();
        if (!started()) {
            error = "the tap on the start overlay did not start the level";
            return false;
        }
        from = screenOf(piece(45)->transform().position());
        to =
            screenOf(game::PyramidGenerator::instance->pyramidCubeList[99]->transform().position());
        mouse(SDL_MOUSEBUTTONDOWN, from);
        e->frame();
        mouse(SDL_MOUSEMOTION, from + engine::Vec2(2, 2));
        e->frame();
        if (!piece(45)->dragging) {
            error = "the piece was not picked up";
            return false;
        }
        return true;
    }
};

// A whole sweep of the drag before measuring: every state the frames pass through has been seen
// once, so the driver's shader variants are compiled.
constexpr int kWarmUpFrames = 64;

// range(0): multisamples; range(1): 1 to drag a piece across the board, 0 to leave it idle.
void BM_RenderCubeOfTen(benchmark::State& state) {
    WindowCubeLevel level(static_cast<int>(state.range(0)), state.range(2) != 0);
    const bool drag = state.range(1) != 0;
    if (!level.error.empty()) {
        state.SkipWithError(level.error.c_str());
        return;
    }
    engine::Vec2 from, to;
    if (drag && !level.pickUp(from, to)) {
        state.SkipWithError(level.error.c_str());
        return;
    }
    int step = 0;
    auto next = [&] {
        if (drag) {
            float t = static_cast<float>(step++ % 64) / 64.0f;
            level.mouse(SDL_MOUSEMOTION, from + (to - from) * t);
        }
        level.e->frame();
    };
    // Warm-up: text rasterised, buffers grown, lists at capacity.
    const bool threaded = level.window && level.window->drawsOnRenderThread();
    if (state.range(2) != 0 && !threaded) {
        state.SkipWithError("the render thread did not start");
        return;
    }
    // Every GL frame finished: on the render thread when there is one, else here.
    auto finish = [&] {
        if (threaded) {
            level.window->waitForRenderThread();
        } else {
            glFinish();
        }
    };
    for (int i = 0; i < kWarmUpFrames; ++i) {
        next();
    }
    finish();
    // RENDER_BOARD_SCREENSHOT=file.png saves the picture the measured frames draw.
    if (const char* shot = getenv("RENDER_BOARD_SCREENSHOT")) {
        level.window->requestScreenshot(shot);
        next();
        if (level.window->screenshotResult() != true) {
            state.SkipWithError("the screenshot was not saved");
            return;
        }
    }

    std::vector<double> thread, render, drawing, process, wall;
    for (auto* v : {&thread, &render, &drawing, &process, &wall}) {
        v->reserve(4096);
    }
    long allocs = 0;
    for (auto _ : state) {
        double t0 = seconds(CLOCK_THREAD_CPUTIME_ID);
        double p0 = seconds(CLOCK_PROCESS_CPUTIME_ID);
        double w0 = seconds(CLOCK_MONOTONIC);
        double r0 = level.window->renderThreadCpuSeconds();
        long a0 = benchsupport::allocationCount();
        next();
        if (!threaded) {
            // The rasteriser finishes the picture here, inside the frame it belongs to.
            glFinish();
        }
        allocs += benchsupport::allocationCount() - a0;
        thread.push_back(seconds(CLOCK_THREAD_CPUTIME_ID) - t0);
        render.push_back(level.window->renderThreadCpuSeconds() - r0);
        drawing.push_back(level.window->lastDraw);
        process.push_back(seconds(CLOCK_PROCESS_CPUTIME_ID) - p0);
        wall.push_back(seconds(CLOCK_MONOTONIC) - w0);
    }
    finish();
    if (drag && (!WindowCubeLevel::started() || !WindowCubeLevel::piece(45)->dragging)) {
        state.SkipWithError("the level ended or the piece was dropped during the measured frames");
        return;
    }
    auto frames = static_cast<double>(thread.size());
    state.counters["game_thread_cpu_ms"] = median(thread) * 1e3;
    // The quickest frame: on a machine shared with other work the median drifts with the load
    // (cores and caches shared), the best frame much less.
    state.counters["game_thread_best_ms"] = *std::min_element(thread.begin(), thread.end()) * 1e3;
    // The GL work the render thread took over: moved off the game thread, not saved.
    state.counters["render_thread_cpu_ms"] = median(render) * 1e3;
    state.counters["draw_cpu_ms"] = median(drawing) * 1e3;
    state.counters["process_cpu_ms"] = median(process) * 1e3;
    state.counters["wall_ms"] = median(wall) * 1e3;
    const backend::GlRenderer::Stats& stats = level.window->renderer().stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    // Objects drawn with their full mesh and with their first, second and third lods.
    state.counters["lod0"] = stats.objectsByLevel[0];
    state.counters["lod1"] = stats.objectsByLevel[1];
    state.counters["lod2"] = stats.objectsByLevel[2];
    state.counters["lod3"] = stats.objectsByLevel[3];
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocs) / frames : 0.0;
}
BENCHMARK(BM_RenderCubeOfTen)
    ->ArgNames({"msaa", "drag", "thread"})
    ->Args({0, 0, 1})
    ->Args({0, 1, 1})
    ->Args({4, 1, 1})
    ->Args({0, 0, 0})
    ->Args({0, 1, 0})
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
