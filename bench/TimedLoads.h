#pragma once
// Times each load of a scene fixture by hand (the loads are measured, not the checks), and stops
// with an error as soon as a load does not build what it should.

#include <benchmark/benchmark.h>

#include <chrono>

#include "AllocationCounter.h"  // so include this from one source file of a benchmark, too

template <class Fixture, class Built>
void timeLoads(benchmark::State& state, Fixture& fixture, Built built, const char* failure) {
    // The first load of a run also makes what the game keeps for the whole run (synthesised
    // sounds, shared meshes): timed on its own, so the figure is of a level switch in a game
    // already running.
    auto first0 = std::chrono::steady_clock::now();
    fixture.load();
    state.counters["first_load_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first0)
            .count();
    if (!built()) {
        state.SkipWithError(failure);
        return;
    }
    long allocations = 0;
    for (auto _ : state) {
        const long before = benchsupport::allocationCount();
        auto t0 = std::chrono::steady_clock::now();
        fixture.load();
        auto t1 = std::chrono::steady_clock::now();
        allocations += benchsupport::allocationCount() - before;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        if (!built()) {
            state.SkipWithError(failure);
            break;
        }
    }
    state.counters["allocs/load"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    // What one loaded level is made of, so a change in the number of parts shows beside the time.
    if constexpr (requires { fixture.e->objectCount(); }) {
        state.counters["objects"] = static_cast<double>(fixture.e->objectCount());
        state.counters["components"] = static_cast<double>(fixture.e->componentCount());
    }
}
