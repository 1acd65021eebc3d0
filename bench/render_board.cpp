// Frames of a 100-slot, 100-piece board drawn through the window backend on SDL's offscreen
// driver (Mesa's software rasteriser here). Reports the median CPU time per frame of the calling
// thread and of the whole process (the rasteriser's worker threads included), the median wall
// time, heap allocations per steady frame, and the triangles and levels of detail drawn.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "AllocationCounter.h"
#include "backend/sdl/GlApi.h"
#include "backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/models/ModelLibrary.h"

namespace {

using engine::ModelKind;
using engine::ModelLibrary;
using engine::Vec3;

double seconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double median(std::vector<double>& v) {
    if (v.empty()) {
        return 0;
    }
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void buildBoard() {
    engine::GameObject* cam = engine::GameObject::create("Main Camera");
    cam->setTag(engine::Camera::kMainTag);
    auto* camera = cam->addComponent<engine::Camera>();
    camera->fieldOfView = 50.0f;
    cam->transform().setLocalPosition(Vec3(0, 14, -9));
    cam->transform().lookAt(Vec3(0, 0, 0.5f));

    const auto& kinds = ModelLibrary::allKinds();
    std::vector<ModelKind> pieces, slots;
    for (ModelKind k : kinds) {
        (ModelLibrary::isSlot(k) ? slots : pieces).push_back(k);
    }
    const engine::Color palette[] = {{0.9f, 0.2f, 0.2f},
                                     {0.2f, 0.5f, 0.95f},
                                     {1.0f, 0.8f, 0.15f},
                                     {0.3f, 0.85f, 0.4f},
                                     {0.7f, 0.35f, 0.9f}};
    for (int i = 0; i < 100; ++i) {
        const int column = i % 10, row = i / 10;
        float x = static_cast<float>(column) * 1.25f - 5.6f;
        float z = static_cast<float>(row) * 1.25f - 5.6f;
        engine::Material body, part;
        body.color = palette[i % 5];
        part.color = engine::Color(0.8f, 0.8f, 0.82f);

        engine::GameObject* slot = engine::GameObject::create("slot");
        slot->transform().setLocalPosition(Vec3(x, 0, z));
        auto* sr = slot->addComponent<engine::MeshRenderer>();
        sr->mesh = ModelLibrary::get(slots[static_cast<size_t>(i) % slots.size()]);
        sr->materials = {part, body};

        engine::GameObject* piece = engine::GameObject::create("piece");
        piece->transform().setLocalPosition(Vec3(x, 0.7f, z));
        piece->transform().setLocalScale(Vec3(0.8f, 0.8f, 0.8f));
        auto* pr = piece->addComponent<engine::MeshRenderer>();
        pr->mesh = ModelLibrary::get(pieces[static_cast<size_t>(i) % pieces.size()]);
        pr->materials = {body, part};
    }
}

void BM_RenderBoard(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    backend::SdlBackendOptions options;
    options.msaaSamples = static_cast<int>(state.range(0));
    backend::SdlBackend window(options);
    if (!window.open()) {
        state.SkipWithError(("no offscreen GL context: " + window.error()).c_str());
        return;
    }
    engine::Engine e(&window);
    buildBoard();
    e.runFrames(5);  // warm up: uploads, first frames, lists at capacity
    glFinish();

    std::vector<double> thread, process, wall;
    thread.reserve(4096);
    process.reserve(4096);
    wall.reserve(4096);
    long allocs = 0;
    for (auto _ : state) {
        double t0 = seconds(CLOCK_THREAD_CPUTIME_ID);
        double p0 = seconds(CLOCK_PROCESS_CPUTIME_ID);
        double w0 = seconds(CLOCK_MONOTONIC);
        long a0 = benchsupport::allocationCount();
        e.frame();
        // The software rasteriser finishes the picture here, inside the frame it belongs to.
        glFinish();
        allocs += benchsupport::allocationCount() - a0;
        thread.push_back(seconds(CLOCK_THREAD_CPUTIME_ID) - t0);
        process.push_back(seconds(CLOCK_PROCESS_CPUTIME_ID) - p0);
        wall.push_back(seconds(CLOCK_MONOTONIC) - w0);
    }
    auto frames = static_cast<double>(thread.size());
    state.counters["thread_cpu_ms"] = median(thread) * 1e3;
    state.counters["process_cpu_ms"] = median(process) * 1e3;
    state.counters["wall_ms"] = median(wall) * 1e3;
    const backend::GlRenderer::Stats& stats = window.renderer().stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    // Objects drawn with their full mesh and with their first and second lods.
    state.counters["lod0"] = stats.objectsByLevel[0];
    state.counters["lod1"] = stats.objectsByLevel[1];
    state.counters["lod2"] = stats.objectsByLevel[2];
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocs) / frames : 0.0;
}
BENCHMARK(BM_RenderBoard)->Arg(0)->Arg(4)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
