// The gameplay kit's showcase scene built from content, headless: the CPU time and heap
// allocations of one steady frame of the runner station (the runner running and steered by a
// finger held down, its follow camera driven through the camera rig) and of the spawner station
// (about a hundred pooled balls in flight).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "DataFolder.h"
#include "backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "framework/pool/PoolObject.h"
#include "scenes/SceneCatalog.h"
#include "scenes/showcase/ShowcaseStations.h"

namespace {

struct ShowcaseRun {
    benchsupport::DataFolder store;
    backend::HeadlessBackend hb{1080, 1920};
    std::unique_ptr<engine::Engine> e;

    ShowcaseRun() {
        e = std::make_unique<engine::Engine>(&hb);
        scenes::SceneCatalog::registerAll(*e);
        e->loadScene(scenes::SceneCatalog::kShowcase);
        e->runFrames(3);
    }
    ~ShowcaseRun() { e.reset(); }
    scenes::ShowcaseStations* kit() const { return e->findFirst<scenes::ShowcaseStations>(); }
};

// Counts the allocations of the timed frames; a steady frame must make none.
void timeSteadyFrames(benchmark::State& state, ShowcaseRun& run) {
    long allocs = 0;
    long frames = 0;
    for (auto _ : state) {
        long before = benchsupport::allocationCount();
        run.e->frame();
        allocs += benchsupport::allocationCount() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    if (allocs != 0) {
        state.SkipWithError("a steady showcase frame allocated");
    }
}

void BM_ShowcaseRunnerFrame(benchmark::State& state) {
    ShowcaseRun run;
    scenes::ShowcaseStations* kit = run.kit();
    const int runner = kit ? kit->find("runner") : -1;
    if (runner < 0) {
        state.SkipWithError("the showcase has no runner station");
        return;
    }
    kit->select(runner);
    // A finger down right of the middle: the level starts and the runner steers and runs, and
    // keeps running round its looping track for as long as the benchmark lasts.
    run.hb.press(engine::Vec2(540, 900));
    run.e->frame();
    run.hb.move(engine::Vec2(620, 900));
    // Settle the camera blend, the first laps and every container's room before counting.
    run.e->runFrames(600);
    timeSteadyFrames(state, run);
    const auto laps = kit->dump()["pieces"]["runner"]["track"]["laps"].get<int>();
    state.counters["laps"] = laps;
    if (laps < 1) {
        state.SkipWithError("the runner did not run round its track");
    }
}
BENCHMARK(BM_ShowcaseRunnerFrame)->Unit(benchmark::kMicrosecond);

// The spawner station: a ball a frame falls from the spawner into the kill zone and goes back
// to its pool, about a hundred of them in flight at any time. Each ball's kind is drawn at
// random, so now and then one pool has more out than ever before and clones one more: such a
// frame is a pool growing, counted apart from the steady ones.
void BM_ShowcaseSpawnerFrame(benchmark::State& state) {
    ShowcaseRun run;
    scenes::ShowcaseStations* kit = run.kit();
    const int spawner = kit ? kit->find("spawner") : -1;
    if (spawner < 0) {
        state.SkipWithError("the showcase has no spawner station");
        return;
    }
    kit->select(spawner);
    // Long enough for the pools to reach what the stream needs and every list its capacity.
    run.e->runFrames(6000);
    std::vector<framework::PoolObject*> scratch;
    scratch.reserve(2048);
    auto made = [&] {
        scratch.clear();
        run.e->findAll(scratch, true);
        return scratch.size();
    };
    size_t objects = made();
    long steadyAllocs = 0, steadyFrames = 0, growthFrames = 0;
    for (auto _ : state) {
        const long before = benchsupport::allocationCount();
        run.e->frame();
        const long allocs = benchsupport::allocationCount() - before;
        if (const size_t now = made(); now != objects) {
            objects = now;
            ++growthFrames;
        } else {
            steadyAllocs += allocs;
            ++steadyFrames;
        }
    }
    const auto out = kit->dump()["pieces"]["spawner"]["balls"]["out"].get<int>();
    state.counters["allocs/frame"] =
        steadyFrames ? static_cast<double>(steadyAllocs) / static_cast<double>(steadyFrames) : 0.0;
    state.counters["growth_frames"] = static_cast<double>(growthFrames);
    state.counters["in_flight"] = out;
    if (steadyAllocs != 0) {
        state.SkipWithError("a steady showcase frame allocated");
    } else if (out < 90) {
        state.SkipWithError("fewer than 90 balls in flight");
    }
}
BENCHMARK(BM_ShowcaseSpawnerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
