// The largest board the game deals, a square of ten rows (100 slots, 100 pieces), in the real
// level scene built from content, headless: the time to load the scene and deal the board (from
// parsed data, and from the content files), and the CPU time and heap allocations of one frame
// while a finger drags a piece across it and of one frame with nobody touching the screen.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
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
#include "engine/resources/Resources.h"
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

// A copy of the shipped content whose challenge scene lists one level file: the square of ten
// rows of cubes. Loading the scene reads the files as a player's run does.
struct CubeContent {
    std::filesystem::path root;
    std::filesystem::path oldLevels = scenes::LevelLoader::contentRoot();
    std::filesystem::path oldResources = engine::Resources::root();

    explicit CubeContent(const std::filesystem::path& dir) : root(dir / "content") {
        namespace fs = std::filesystem;
        fs::copy(oldLevels, root, fs::copy_options::recursive);
        nlohmann::json level =
            engine::Resources::parseFile(root / "levels" / "challenge" / "11-square-cube-5.json");
        level["name"] = "Cube of ten";
        level["pyramidDepth"] = 10;
        level["settings"]["MaxGameSecond"] = CubeLevel::kCountdown;
        for (const char* list : {"colorList", "textColorList", "penText", "penText2"}) {
            std::vector<nlohmann::json> v(level[list].begin(), level[list].end());
            benchsupport::repeatTo(v, 10);
            level[list] = v;
        }
        writeJson(root / "levels" / "challenge" / "cube-of-ten.json", level);
        nlohmann::json scene = engine::Resources::parseFile(root / "scenes" / "challenge.json");
        scene["levels"] = {"challenge/cube-of-ten.json"};
        writeJson(root / "scenes" / "challenge.json", scene);
        // Installed content was written long before the game runs; files written a moment ago
        // would be compared by their text on every load (their times may not have moved yet).
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.is_regular_file()) {
                fs::last_write_time(entry.path(),
                                    fs::file_time_type::clock::now() - std::chrono::hours(24));
            }
        }
        scenes::LevelLoader::setContentRoot(root);
        engine::Resources::setRoot(root / "resources");
    }
    ~CubeContent() {
        scenes::LevelLoader::setContentRoot(oldLevels);
        engine::Resources::setRoot(oldResources);
    }
    static void writeJson(const std::filesystem::path& file, const nlohmann::json& doc) {
        std::ofstream(file) << doc.dump(2);
    }
};

// The level scene built from the content files of a 100-piece level: scene file, level file,
// defaults, palette and the settings the scene reads.
void BM_LoadCubeOfTenFromContent(benchmark::State& state) {
    CubeLevel level;
    CubeContent content(level.data.dir);
    level.e->registerScene(kScene, "Challenge",
                           [](engine::Scene& s) { scenes::LevelScene::build(s); });
    timeLoads(state, level, &CubeLevel::dealt, "the board was not dealt from the content files");
}
BENCHMARK(BM_LoadCubeOfTenFromContent)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// Frames before the measured ones: the level's first frames, the start tap and the pick-up, then
// the first moves of the drag, which grow scratch buffers once.
constexpr int kSetUpFrames = 7;
constexpr int kWarmUpMoves = 30;

// Loads the level and taps the start overlay, which takes the first tap anywhere on the board as
// it does a player's; the piece in the middle of the board, or null with the error reported.
game::Draggable* startLevel(CubeLevel& level, benchmark::State& state) {
    level.load();
    level.e->runFrames(3);
    if (!CubeLevel::dealt()) {
        state.SkipWithError("the board was not dealt");
        return nullptr;
    }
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
        return nullptr;
    }
    return piece;
}

void BM_DragFrameCubeOfTen(benchmark::State& state) {
    // The countdown outlasts every frame of this run, so each measured frame is one of a level
    // in play, not of the game-over screen.
    CubeLevel level(CubeLevel::countdownFor(kSetUpFrames + kWarmUpMoves + state.max_iterations));
    game::Draggable* piece = startLevel(level, state);
    if (!piece) {
        return;
    }
    game::PyramidGenerator& gen = *game::PyramidGenerator::instance;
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

// The same level in play with nobody touching the screen: the countdown runs, nothing moves.
void BM_IdleFrameCubeOfTen(benchmark::State& state) {
    CubeLevel level(CubeLevel::countdownFor(kSetUpFrames + kWarmUpMoves + state.max_iterations));
    if (!startLevel(level, state)) {
        return;
    }
    level.e->runFrames(kWarmUpMoves);
    long allocs = 0;
    long frames = 0;
    for (auto _ : state) {
        long before = benchsupport::allocationCount();
        level.e->frame();
        allocs += benchsupport::allocationCount() - before;
        ++frames;
    }
    if (!CubeLevel::started()) {
        state.SkipWithError("the level ended during the measured frames");
        return;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_IdleFrameCubeOfTen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
