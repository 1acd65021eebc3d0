// The largest board the game deals, a square of ten rows (100 slots, 100 pieces), in the real
// level scene built from content, headless: the time to load the scene and deal the board, and
// the CPU time and heap allocations of one frame while a finger drags a piece across it.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "AllocationCounter.h"
#include "backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "game/board/PenSlot.h"
#include "game/board/PyramidGenerator.h"
#include "game/interaction/Draggable.h"
#include "scenes/LevelLoader.h"
#include "scenes/LevelScene.h"

namespace {

constexpr int kScene = 3;

// A data folder of its own, and the challenge scene reduced to one level: a square board of
// ten rows of cubes.
struct CubeLevel {
    std::filesystem::path dir;
    backend::HeadlessBackend hb{1080, 1920};
    std::unique_ptr<engine::Engine> e;

    CubeLevel() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "slotsort-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            std::abort();
        }
        dir = tmpl;
        engine::PrefStore::open(dir);
        engine::PrefStore::current().setInt("ChallengeLevel", 0);
        engine::Log::logger().set_level(spdlog::level::warn);
        scenes::SceneDesc desc = scenes::LevelLoader::loadScene(kScene);
        scenes::LevelDesc level = desc.levels.front();
        level.name = "Cube of ten";
        level.puzzleType = game::PuzzleType::CUBE;
        level.puzzleObject = game::PuzzleObject::CUBE;
        level.pyramidDepth = 10;
        level.isCustomLevel = false;
        level.maxGameSecond = 300;
        while (level.colorList.size() < 10) {
            level.colorList.push_back(level.colorList[level.colorList.size() % 4]);
        }
        while (level.textColorList.size() < 10) {
            level.textColorList.push_back(level.textColorList.back());
        }
        while (level.penText.size() < 10) {
            level.penText.push_back(level.penText.back());
        }
        while (level.penText2.size() < 10) {
            level.penText2.push_back(level.penText2.back());
        }
        desc.levels = {level};
        e = std::make_unique<engine::Engine>(&hb);
        engine::Random::seed(1);
        e->registerScene(kScene, "Challenge",
                         [desc](engine::Scene&) { scenes::LevelScene::build(desc); });
    }
    ~CubeLevel() {
        e.reset();
        engine::PrefStore::close();
        std::filesystem::remove_all(dir);
    }

    // Loads the scene and runs the frame that builds it and deals the board.
    void load() {
        e->loadScene(kScene);
        e->frame();
    }

    engine::Vec2 screenOf(const engine::Vec3& p) {
        engine::Vec3 s = engine::Camera::main()->worldToScreenPoint(p);
        return {s.x, s.y};
    }
};

void BM_LoadCubeOfTen(benchmark::State& state) {
    CubeLevel level;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        level.load();
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        if (game::PyramidGenerator::instance->pencilList.size() != 100) {
            state.SkipWithError("the board was not dealt");
            break;
        }
    }
}
BENCHMARK(BM_LoadCubeOfTen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The same load through the content files: the challenge scene file and all its level files
// are read and checked, then the first challenge level is built.
void BM_LoadChallengeSceneFromContent(benchmark::State& state) {
    CubeLevel level;
    level.e->registerScene(kScene, "Challenge",
                           [](engine::Scene& s) { scenes::LevelScene::build(s); });
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        level.load();
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
}
BENCHMARK(BM_LoadChallengeSceneFromContent)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_DragFrameCubeOfTen(benchmark::State& state) {
    CubeLevel level;
    level.load();
    level.e->runFrames(3);
    game::PyramidGenerator& gen = *game::PyramidGenerator::instance;
    game::PenSlot* slot = gen.pyramidCubeList[45]->getComponent<game::PenSlot>();
    game::Draggable* piece = slot->innerDraggable.get();
    engine::Vec2 from = level.screenOf(piece->transform().position());
    engine::Vec2 to = level.screenOf(gen.pyramidCubeList[99]->transform().position());
    level.hb.press(from);
    level.e->frame();
    level.hb.move(from);
    level.e->frame();
    if (!piece->dragging) {
        state.SkipWithError("the piece was not picked up");
        return;
    }
    // Warm up: the first moves grow scratch buffers once.
    for (int i = 0; i < 30; ++i) {
        level.hb.move(from + (to - from) * (static_cast<float>(i) / 30.0f));
        level.e->frame();
    }
    long allocs = 0;
    long frames = 0;
    int step = 0;
    for (auto _ : state) {
        float t = static_cast<float>(step++ % 64) / 64.0f;
        level.hb.move(from + (to - from) * t);
        long before = benchsupport::allocationCount();
        level.e->frame();
        allocs += benchsupport::allocationCount() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["dragging"] = piece->dragging ? 1 : 0;
}
BENCHMARK(BM_DragFrameCubeOfTen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
