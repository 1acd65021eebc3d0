// An advert load through the simulated MAX-like SDK, from the load call to its loaded
// notification, and a steady frame while a full-screen advert it shows is up: heap allocations
// per load (bounded: the waterfall and the ad information it reports) and per frame (none).

#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "platform/ads/AdProfile.h"
#include "platform/ads/AdStage.h"
#include "platform/ads/MaxSdkSim.h"

namespace {

using platform::ads::AdFormat;
using platform::ads::AdProfile;
using platform::ads::AdSimulation;
using platform::ads::MaxSdkSim;

// A load may allocate its notification, its ad information and its waterfall; more than this
// means something grows with the run.
constexpr double kMaxAllocationsPerLoad = 200;

AdProfile alwaysFills() {
    AdProfile p = AdProfile::defaults();
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded}) {
        p.max.format(f).fillRate = 1;
        p.max.format(f).latencyMin = p.max.format(f).latencyMax = 0;
    }
    return p;
}

void BM_AdvertLoad(benchmark::State& state) {
    AdSimulation::reset();
    AdSimulation::seed(1);
    AdSimulation::useProfile(alwaysFills());
    engine::Engine e;
    MaxSdkSim& sdk = MaxSdkSim::get();
    const std::string unit = "bench-interstitial";
    int loaded = 0;
    sdk.interstitialEvents().loaded.add(
        [&](const std::string&, const platform::ads::MaxAdInfo&) { ++loaded; });
    // Warm up: the unit's record and the engine's routine storage exist.
    sdk.loadInterstitial(unit);
    e.runFrames(3);
    long before = benchsupport::allocationCount();
    long loads = 0;
    for (auto _ : state) {
        int was = loaded;
        sdk.loadInterstitial(unit);
        while (loaded == was) {
            e.frame();
        }
        ++loads;
    }
    double perLoad = loads ? static_cast<double>(benchsupport::allocationCount() - before) /
                                 static_cast<double>(loads)
                           : 0.0;
    state.counters["allocs_per_load"] = perLoad;
    if (perLoad > kMaxAllocationsPerLoad) {
        state.SkipWithError("an advert load allocates more than its bound");
    }
}
BENCHMARK(BM_AdvertLoad);

void BM_FrameWithRewardedAdvertUp(benchmark::State& state) {
    AdSimulation::reset();
    AdSimulation::seed(1);
    AdProfile p = alwaysFills();
    // Up for the whole measurement: the reward is never reached.
    p.max.format(AdFormat::Rewarded).watchTime = 1e6;
    AdSimulation::useProfile(p);
    engine::Engine e;
    MaxSdkSim& sdk = MaxSdkSim::get();
    sdk.loadRewardedAd("bench-rewarded");
    e.runFrames(3);
    sdk.showRewardedAd("bench-rewarded", "bench");
    e.runFrames(3);
    if (!platform::ads::AdStage::instance().showing()) {
        state.SkipWithError("the advert did not come up");
        return;
    }
    long before = benchsupport::allocationCount();
    long frames = 0;
    for (auto _ : state) {
        e.frame();
        ++frames;
    }
    double perFrame = frames ? static_cast<double>(benchsupport::allocationCount() - before) /
                                   static_cast<double>(frames)
                             : 0.0;
    state.counters["allocs_per_frame"] = perFrame;
    if (perFrame > 0) {
        state.SkipWithError("a frame with an advert up allocates");
    }
    platform::ads::AdStage::instance().reset();
}
BENCHMARK(BM_FrameWithRewardedAdvertUp);

}  // namespace

BENCHMARK_MAIN();
