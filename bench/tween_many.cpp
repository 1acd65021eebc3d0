// 10,000 position tweens at once: time per tween step of a frame and heap allocations per
// steady-state frame (counted by replacing the global operator new), both while the tweens just
// run and while hundreds of them finish and are restarted from their completion callbacks.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace {
long g_restarts = 0;
}  // namespace

namespace {

using engine::Ease;
using engine::Engine;
using engine::GameObject;
using engine::LoopType;
using engine::Transform;
using engine::Tweens;
using engine::TweenSystem;
using engine::Vec3;

constexpr int kTweens = 10000;

std::vector<Transform*> makeObjects(int count) {
    std::vector<Transform*> out;
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        out.push_back(&GameObject::create("piece")->transform());
    }
    return out;
}

void report(benchmark::State& state, long allocs, long frames) {
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    // Inverted rates read as time per frame and per tween (printed with their unit).
    state.counters["per_frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["per_tween"] =
        benchmark::Counter(static_cast<double>(kTweens) * static_cast<double>(frames),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The tween step alone (what Engine::frame spends at its tween step), every tween running.
void BM_AdvanceTenThousandMoves(benchmark::State& state) {
    Engine e;
    std::vector<Transform*> objects = makeObjects(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        Tweens::move(*objects[static_cast<size_t>(i)], Vec3(static_cast<float>(i % 100), 5, 3),
                     1.0f + static_cast<float>(i % 7) * 0.25f)
            .ease(i % 2 ? Ease::OutBack : Ease::InOutQuad)
            .loops(-1, LoopType::Yoyo);
    }
    e.runFrames(3);  // warm up: tweens started, slots in use
    TweenSystem& tweens = e.module<TweenSystem>();
    long before = benchsupport::allocationCount();
    long frames = 0;
    for (auto _ : state) {
        tweens.advance();
        ++frames;
    }
    report(state, benchsupport::allocationCount() - before, frames);
}
BENCHMARK(BM_AdvanceTenThousandMoves)->Unit(benchmark::kMicrosecond);

// Restarts a finished move from its own completion callback: a new tween in a recycled slot.
void restart(Transform* t, int i) {
    ++g_restarts;
    const float x = static_cast<float>((i * 7919) % 200) - 100.0f;
    Tweens::move(*t, Vec3(x, static_cast<float>(i % 13), 0),
                 0.1f + static_cast<float>(i % 11) * 0.05f)
        .ease(Ease::OutQuad)
        .onComplete([t, i] { restart(t, i + 1); });
}

// Whole frames with churn: about one tween in twenty finishes and is replaced every frame,
// and as many fades and delayed calls come and go beside them.
void BM_FrameWithTweenChurn(benchmark::State& state) {
    Engine e;
    std::vector<Transform*> objects = makeObjects(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        restart(objects[static_cast<size_t>(i)], i);
    }
    struct Fader {
        float alpha = 1;
        int restarts = 0;
    };
    std::vector<Fader> faders(100);
    auto fadeLoop = [](Fader* f, auto& self) -> void {
        Tweens::value(1.0f, 0.0f, 0.2f, [f](float a) { f->alpha = a; }).onComplete([f, &self] {
            ++f->restarts;
            self(f, self);
        });
    };
    for (Fader& f : faders) {
        fadeLoop(&f, fadeLoop);
    }
    e.runFrames(120);  // warm up: every restart path taken, the pool at its high-water mark
    long started = 0;
    const long restartsBefore = g_restarts;
    long before = benchsupport::allocationCount();
    long frames = 0;
    for (auto _ : state) {
        Tweens::delayedCall(0.05f, [&started] { ++started; });
        e.frame();
        ++frames;
    }
    report(state, benchsupport::allocationCount() - before, frames);
    state.counters["restarts_per_frame"] =
        frames ? static_cast<double>(g_restarts - restartsBefore) / static_cast<double>(frames)
               : 0.0;
    benchmark::DoNotOptimize(started);
}
BENCHMARK(BM_FrameWithTweenChurn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
