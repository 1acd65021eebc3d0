// The test adverts over the real normal level scene, headless: the CPU time and heap allocations
// of one steady frame with the banner strip showing (arg 0) and with a rewarded advert up over
// the whole screen (arg 1), its countdown running as a network runs it.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefStore.h"
#include "game/level/GameManager.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/AdStage.h"
#include "scenes/SceneCatalog.h"

namespace {

using platform::ads::AdStage;

struct Level {
    std::filesystem::path dir;
    backend::HeadlessBackend hb{1080, 1920};
    std::unique_ptr<engine::Engine> e;

    Level() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "slotsort-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            std::abort();
        }
        dir = tmpl;
        engine::PrefStore::open(dir).setInt("isTutorial", 0);
        engine::Log::logger().set_level(spdlog::level::warn);
        AdStage::instance().reset();
        e = std::make_unique<engine::Engine>(&hb);
        scenes::SceneCatalog::registerAll(*e);
        platform::ads::AdOverlay::install();
        e->loadScene(scenes::SceneCatalog::kNormalLevel);
        e->runFrames(3);
    }
    ~Level() {
        e.reset();
        AdStage::instance().reset();
        engine::PrefStore::close();
        std::filesystem::remove_all(dir);
    }
};

void BM_AdvertFrame(benchmark::State& state) {
    Level level;
    if (!game::GameManager::Instance) {
        state.SkipWithError("the level scene did not build");
        return;
    }
    AdStage& stage = AdStage::instance();
    const bool fullscreen = state.range(0) == 1;
    stage.bannerView().visible = true;
    stage.bannerView().network = "MAX";
    if (fullscreen) {
        platform::ads::FullscreenAd ad;
        ad.format = platform::ads::AdFormat::Rewarded;
        ad.network = "MAX";
        ad.placement = "ReviveRewardedAd";
        // The close control shows within the settling frames, so the counted ones are steady.
        ad.closeAfter = 0.5;
        // Long enough that the countdown keeps changing its figures while frames are counted.
        ad.watchTime = 1e6;
        stage.begin(ad);
    }
    // As the network moves it on, once per frame.
    auto advance = [&stage] {
        if (platform::ads::FullscreenAd* ad = stage.current()) {
            ad->elapsed += engine::Time::unscaledDelta();
        }
    };
    // Settle layout, texts and first-frame work before counting.
    for (int i = 0; i < 60; ++i) {
        advance();
        level.e->frame();
    }
    platform::ads::AdOverlay* overlay = platform::ads::AdOverlay::find();
    if (!overlay || !overlay->parts.banner->activeInHierarchy() ||
        overlay->parts.fullscreen->activeInHierarchy() != fullscreen) {
        state.SkipWithError("the overlay does not show the advert");
        return;
    }
    long allocs = 0;
    long frames = 0;
    for (auto _ : state) {
        long before = benchsupport::allocationCount();
        advance();
        level.e->frame();
        allocs += benchsupport::allocationCount() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    if (allocs != 0) {
        state.SkipWithError("a steady frame with an advert allocated");
    }
}
BENCHMARK(BM_AdvertFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
