// The main menu scene built from content, headless: the time to load it with its fourteen
// challenge buttons, and the CPU time and heap allocations of one idle frame on either tab.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "AllocationCounter.h"
#include "DataFolder.h"
#include "TimedLoads.h"
#include "backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "game/menu/MainMenuGroundManager.h"
#include "game/menu/MainMenuUIManager.h"
#include "scenes/SceneCatalog.h"

namespace {

constexpr size_t kChallenges = 14;

struct Menu {
    benchsupport::DataFolder data;
    backend::HeadlessBackend hb{1080, 1920};
    std::unique_ptr<engine::Engine> e;

    Menu() {
        e = std::make_unique<engine::Engine>(&hb);
        scenes::SceneCatalog::registerAll(*e);
    }
    ~Menu() { e.reset(); }

    void load() {
        e->loadScene(scenes::SceneCatalog::kMainMenu);
        e->frame();
    }
    static bool built() {
        const game::MainMenuGroundManager* map = game::MainMenuGroundManager::instance.get();
        return map && map->lvlButtons.size() == kChallenges;
    }
};

void BM_LoadMenu(benchmark::State& state) {
    Menu menu;
    timeLoads(state, menu, &Menu::built, "the map does not have a button per challenge level");
}
BENCHMARK(BM_LoadMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Arg 0: the home page; arg 1: the challenge map on show.
void BM_IdleMenuFrame(benchmark::State& state) {
    Menu menu;
    menu.load();
    menu.e->runFrames(3);
    if (!Menu::built()) {
        state.SkipWithError("the map does not have a button per challenge level");
        return;
    }
    if (state.range(0) == 1) {
        game::MainMenuUIManager::instance->ChangeMode(game::MainMenuUIManager::kChallengeTab);
    }
    // Settle layout, tints and first-frame work before counting.
    menu.e->runFrames(30);
    long allocs = 0;
    long frames = 0;
    for (auto _ : state) {
        long before = benchsupport::allocationCount();
        menu.e->frame();
        allocs += benchsupport::allocationCount() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    if (allocs != 0) {
        state.SkipWithError("an idle menu frame allocated");
    }
}
BENCHMARK(BM_IdleMenuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
