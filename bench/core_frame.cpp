// One frame of a scene with 1,000 active components that do nothing: time per component and
// heap allocations per steady-state frame (counted by replacing the global operator new).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "engine/core/Engine.h"

namespace {
std::atomic<long> g_allocations{0};
}

// The replacement pair below is malloc-backed on purpose; GCC cannot see that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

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
    long before = g_allocations.load();
    long frames = 0;
    for (auto _ : state) {
        e.frame();
        ++frames;
    }
    long allocs = g_allocations.load() - before;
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
