// The utility kit's hot helpers: time per call and heap allocations per call of Remap,
// InverseLerp, Clamp0360 and GetCanvas. None of them needs the heap; a run that allocates reports
// an error.

#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/utility/Extensions.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;
using framework::Extensions;

// Runs call(i) once per iteration and checks the heap was not touched in between.
template <class Call>
void measure(benchmark::State& state, Call call) {
    const long before = benchsupport::allocationCount();
    long calls = 0;
    for (auto _ : state) {
        call(calls);
        ++calls;
    }
    const long allocs = benchsupport::allocationCount() - before;
    state.counters["allocs_per_call"] =
        calls ? static_cast<double>(allocs) / static_cast<double>(calls) : 0.0;
    if (allocs != 0) {
        state.SkipWithError(("allocated " + std::to_string(allocs) + " times in " +
                             std::to_string(calls) + " calls")
                                .c_str());
    }
}

// A value that changes per call, so the compiler cannot fold the call away.
float varying(long i) {
    return static_cast<float>(i % 1000) * 0.37f - 120.0f;
}

void BM_Remap(benchmark::State& state) {
    measure(state, [](long i) {
        benchmark::DoNotOptimize(Extensions::Remap(varying(i), 0.0f, 10.0f, -5.0f, 5.0f));
    });
}
BENCHMARK(BM_Remap);

void BM_RemapByType(benchmark::State& state) {
    measure(state, [](long i) {
        auto type = static_cast<framework::RemapType>(i % framework::kRemapTypeCount);
        benchmark::DoNotOptimize(Extensions::Remap(type, varying(i), 0.0f, 10.0f, -5.0f, 5.0f));
    });
}
BENCHMARK(BM_RemapByType);

void BM_InverseLerpVectors(benchmark::State& state) {
    const Vec3 a(1, 2, 3), b(-4, 8, 0.5f);
    measure(state, [&](long i) {
        benchmark::DoNotOptimize(Extensions::InverseLerp(a, b, Vec3(varying(i), 1, 2)));
    });
}
BENCHMARK(BM_InverseLerpVectors);

void BM_InverseLerpColours(benchmark::State& state) {
    const Color a(0.1f, 0.2f, 0.3f, 1), b(0.9f, 0.5f, 0.1f, 0.5f);
    measure(state, [&](long i) {
        benchmark::DoNotOptimize(
            Extensions::InverseLerp(a, b, Color(varying(i) * 0.01f, 0.4f, 0.2f, 0.75f)));
    });
}
BENCHMARK(BM_InverseLerpColours);

void BM_Clamp0360(benchmark::State& state) {
    measure(state,
            [](long i) { benchmark::DoNotOptimize(Extensions::Clamp0360(varying(i) * 9.0f)); });
}
BENCHMARK(BM_Clamp0360);

// A button `depth` levels below a canvas, the way the challenge buttons sit under theirs.
void BM_GetCanvas(benchmark::State& state) {
    engine::Engine e;
    const int depth = static_cast<int>(state.range(0));
    GameObject* top = GameObject::create("Canvas");
    top->addComponent<engine::RectTransform>();
    engine::Canvas* canvas = top->addComponent<engine::Canvas>();
    engine::Transform* at = &top->transform();
    for (int level = 0; level < depth; ++level) {
        GameObject* child = GameObject::create("Panel", at);
        child->addComponent<engine::RectTransform>();
        at = &child->transform();
    }
    e.runFrames(2);
    const engine::Transform& button = *at;
    if (Extensions::GetCanvas(button) != canvas) {
        state.SkipWithError("the walk up did not find the canvas at the top");
        return;
    }
    measure(state, [&](long) { benchmark::DoNotOptimize(Extensions::GetCanvas(button)); });
}
BENCHMARK(BM_GetCanvas)->Arg(1)->Arg(8);

}  // namespace

BENCHMARK_MAIN();
