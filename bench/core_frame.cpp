// One frame of a scene with 1,000 active components that do nothing: time per component and
// heap allocations per steady-state frame (counted by replacing the global operator new). And
// the unload of a scene at two sizes, whose cost should grow in step with the scene.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"

namespace {

struct Idle : engine::ComponentOf<Idle> {
    void onFrame() override {}
};

void BM_FrameWithIdleComponents(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Engine e;
    for (int i = 0; i < count; ++i) {
        engine::GameObject::create("idle")->addComponent<Idle>();
    }
    e.runFrames(3);  // warm up: first frames, vectors at capacity
    long before = benchsupport::allocationCount();
    long frames = 0;
    for (auto _ : state) {
        e.frame();
        ++frames;
    }
    long allocs = benchsupport::allocationCount() - before;
    // An inverted rate over component-frames reads as time per component per frame.
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(frames),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(1000);

struct Plain : engine::ComponentOf<Plain> {};

// Objects of two components each under a few parents, a third of them switched off before they
// ever ran (as the hidden screens of a level are), then the load of an empty scene that destroys
// them all: the time of the frame that unloads, per object.
void BM_UnloadScene(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Engine e;
    e.registerScene(1, "Full", [count](engine::Scene&) {
        engine::GameObject* parent = nullptr;
        for (int i = 0; i < count; ++i) {
            if (i % 50 == 0) {
                parent = engine::GameObject::create("group");
            }
            engine::GameObject* o = engine::GameObject::create("item", &parent->transform());
            o->addComponent<Idle>();
            o->addComponent<Plain>();
            if (i % 3 == 0) {
                o->setActive(false);
            }
        }
    });
    e.registerScene(2, "Empty", [](engine::Scene&) {});
    for (auto _ : state) {
        e.loadScene(1);
        e.runFrames(2);
        e.loadScene(2);
        auto t0 = std::chrono::steady_clock::now();
        e.frame();
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        if (e.objectCount() != 0) {
            state.SkipWithError("the unload left objects behind");
            break;
        }
    }
    state.counters["per_object"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UnloadScene)->Arg(1000)->Arg(8000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
