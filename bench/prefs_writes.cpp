// How many durable preference writes per second the store sustains, each its own commit, and
// what one costs the game in CPU time; and what a read costs, with the check that the file under
// the store is still one.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/PrefStore.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWrites = 10000;
double gWritesPerSecond = 0;

// A fresh folder for a store; empty, with the benchmark skipped, when none can be made.
std::string tempFolder(benchmark::State& state) {
    std::string tmpl = (fs::temp_directory_path() / "slotsort-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) {
        state.SkipWithError("cannot create a temp folder");
        return {};
    }
    return tmpl;
}

void BM_PrefsWrites(benchmark::State& state) {
    // A game rewrites the same few hundred keys over and over; so does this.
    std::vector<std::string> keys;
    keys.reserve(kWrites);
    for (int i = 0; i < kWrites; ++i) {
        keys.push_back("key" + std::to_string(i % 500));
    }
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string tmpl = tempFolder(state);
        if (tmpl.empty()) {
            return;
        }
        {
            engine::PrefStore store(tmpl);
            state.ResumeTiming();
            auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < kWrites; ++i) {
                store.setInt(keys[i], i);
            }
            seconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.PauseTiming();
        }
        fs::remove_all(tmpl);
        state.ResumeTiming();
    }
    double total = static_cast<double>(kWrites) * static_cast<double>(state.iterations());
    state.counters["writes"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
    gWritesPerSecond = seconds > 0 ? total / seconds : 0;
}

// One round of 10,000 writes, each its own commit, is long enough; more adds nothing.
BENCHMARK(BM_PrefsWrites)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the game's most frequent write costs: the diamond balance, once a combo move, into a store
// that holds what a played game keeps. CPU time of the whole process, user and kernel, so the
// syncer thread's syncs and the log's checkpoints are in it, per write.
void BM_PrefsDiamondWrites(benchmark::State& state) {
    std::string tmpl = tempFolder(state);
    if (tmpl.empty()) {
        return;
    }
    {
        engine::PrefStore store(tmpl);
        for (const char* key :
             {"AppOpenCoolDown", "AppOpenFrequency", "currentLevel", "currentLevelText",
              "customLevelIndex", "isTutorial", "levelCounter", "lvlType", "proceduralLevelIndex",
              "unlockCounter"}) {
            store.setInt(key, 1);
        }
        for (const char* key :
             {"activeChallengeLevels", "completedLevelsJson", "starCountLevelJson"}) {
            store.setString(key, "[1,2,3,4,5,6,7,8,9,10,11,12]");
        }
        store.setString("currentStepOfLevelJson", "[0,0,0,0,12,3]");
        int diamonds = 0;
        for (auto _ : state) {
            store.setInt("totalDiamond", ++diamonds);
        }
    }
    fs::remove_all(tmpl);
}
BENCHMARK(BM_PrefsDiamondWrites)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_PrefsReads(benchmark::State& state) {
    std::string tmpl = tempFolder(state);
    if (tmpl.empty()) {
        return;
    }
    {
        engine::PrefStore store(tmpl);
        std::vector<std::string> keys;
        for (int i = 0; i < 100; ++i) {
            keys.push_back("key" + std::to_string(i));
            store.setInt(keys.back(), i);
        }
        std::size_t n = 0;
        std::int64_t sum = 0;
        for (auto _ : state) {
            sum += store.getInt(keys[n++ % keys.size()]);
        }
        benchmark::DoNotOptimize(sum);
    }
    fs::remove_all(tmpl);
}
BENCHMARK(BM_PrefsReads)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("prefs: %.0f writes/s\n", gWritesPerSecond);
    return 0;
}
