#pragma once
// Times each load of a scene fixture by hand (the loads are measured, not the checks), and stops
// with an error as soon as a load does not build what it should.

#include <benchmark/benchmark.h>

#include <chrono>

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
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        fixture.load();
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        if (!built()) {
            state.SkipWithError(failure);
            break;
        }
    }
    // What one loaded level is made of, so a change in the number of parts shows beside the time.
    if constexpr (requires { fixture.e->objectCount(); }) {
        state.counters["objects"] = static_cast<double>(fixture.e->objectCount());
        state.counters["components"] = static_cast<double>(fixture.e->componentCount());
    }
}
