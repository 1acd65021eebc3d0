// The largest board the game deals, a square of ten rows (100 slots, 100 pieces), in the real
// level scene built from content, headless: the time to load the scene and deal the board, and
// the CPU time and heap allocations of one frame while a finger drags a piece across it.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "CubeOfTen.h"
#include "DataFolder.h"
#include "TimedLoads.h"
#include "backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "framework/utility/GameData.h"
#include "game/board/PenSlot.h"
#include "game/board/PyramidGenerator.h"
#include "game/interaction/Draggable.h"
#include "game/level/GameManager.h"
#include "scenes/LevelLoader.h"
#include "scenes/LevelScene.h"

namespace {

constexpr int kScene = benchsupport::kCubeOfTenScene;

// A data folder of its own, and the challenge scene reduced to one level: a square board of
// ten rows of cubes, with a countdown of `seconds`.
struct CubeLevel {
    static constexpr float kCountdown = 300;
    static constexpr float kFrameTime = 1.0f / 60.0f;

    benchsupport::DataFolder data;
    backend::HeadlessBackend hb{1080, 1920, kFrameTime};
    std::unique_ptr<engine::Engine> e;

    explicit CubeLevel(float seconds = kCountdown) {
        engine::PrefStore::current().setInt("ChallengeLevel", 0);
        scenes::SceneDesc desc = benchsupport::cubeOfTenScene(seconds);
        e = std::make_unique<engine::Engine>(&hb);
        engine::Random::seed(1);
        e->registerScene(kScene, "Challenge",
                         [desc](engine::Scene&) { scenes::LevelScene::build(desc); });
    }
    ~CubeLevel() { e.reset(); }

    // Loads the scene and runs the frame that builds it and deals the board.
    void load() {
        e->loadScene(kScene);
        e->frame();
    }

    engine::Vec2 screenOf(const engine::Vec3& p) {
        engine::Vec3 s = engine::Camera::main()->worldToScreenPoint(p);
        return {s.x, s.y};
    }

    // A whole countdown of at least the default that lasts `frames` frames of play.
    static float countdownFor(int64_t frames) {
        double seconds =
            static_cast<double>(frames) * kFrameTime * framework::GameData::Instance().timeScale;
        return std::max(kCountdown, static_cast<float>(std::ceil(seconds)) + 2.0f);
    }

    static bool dealt() { return benchsupport::cubeOfTenDealt(); }

    static bool started() {
        const game::GameManager* gm = game::GameManager::Instance.get();
        return gm && gm->_gameState == game::GameState::Started;
    }
};

void BM_LoadCubeOfTen(benchmark::State& state) {
    CubeLevel level;
    timeLoads(state, level, &CubeLevel::dealt, "the board was not dealt");
}
BENCHMARK(BM_LoadCubeOfTen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The same load through the content files: the challenge scene file and all its level files
// are read and checked, then the first challenge level is built.
void BM_LoadChallengeSceneFromContent(benchmark::State& state) {
    CubeLevel level;
    level.e->registerScene(kScene, "Challenge",
                           [](engine::Scene& s) { scenes::LevelScene::build(s); });
    // The first challenge level is a small pyramid, not the fixture's hundred pieces.
    auto dealtAny = [] {
        const game::PyramidGenerator* gen = game::PyramidGenerator::instance.get();
        return gen && !gen->pencilList.empty();
    };
    timeLoads(state, level, dealtAny, "the challenge level's board was not dealt");
}
BENCHMARK(BM_LoadChallengeSceneFromContent)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// Frames before the measured ones: the level's first frames, the start tap and the pick-up, then
// the first moves of the drag, which grow scratch buffers once.
constexpr int kSetUpFrames = 7;
constexpr int kWarmUpMoves = 30;

void BM_DragFrameCubeOfTen(benchmark::State& state) {
    // The countdown outlasts every frame of this run, so each measured frame is one of a level
    // in play, not of the game-over screen.
    CubeLevel level(CubeLevel::countdownFor(kSetUpFrames + kWarmUpMoves + state.max_iterations));
    level.load();
    level.e->runFrames(3);
    if (!CubeLevel::dealt()) {
        state.SkipWithError("the board was not dealt");
        return;
    }
    // The start overlay takes the first tap anywhere on the board, as it does a player's.
    game::PyramidGenerator& gen = *game::PyramidGenerator::instance;
    game::Draggable* piece =
        gen.pyramidCubeList[45]->getComponent<game::PenSlot>()->innerDraggable.get();
    engine::Vec2 from = level.screenOf(piece->transform().position());
    level.hb.press(from);
    level.e->frame();
    level.hb.release(from);
    level.e->frame();
    if (!CubeLevel::started()) {
        state.SkipWithError("the tap on the start overlay did not start the level");
        return;
    }
    from = level.screenOf(piece->transform().position());
    engine::Vec2 to = level.screenOf(gen.pyramidCubeList[99]->transform().position());
    level.hb.press(from);
    level.e->frame();
    level.hb.move(from);
    level.e->frame();
    if (!piece->dragging) {
        state.SkipWithError("the piece was not picked up");
        return;
    }
    for (int i = 0; i < kWarmUpMoves; ++i) {
        level.hb.move(from + (to - from) * (static_cast<float>(i) / kWarmUpMoves));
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
    if (!CubeLevel::started() || !piece->dragging) {
        state.SkipWithError("the level ended or the piece was dropped during the measured frames");
        return;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_DragFrameCubeOfTen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
