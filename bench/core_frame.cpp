// One frame of a scene with 1,000 active components that do nothing: time per component and
// heap allocations per steady-state frame (counted by replacing the global operator new).

#include <benchmark/benchmark.h>

#include <atomic>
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

}  // namespace

BENCHMARK_MAIN();
