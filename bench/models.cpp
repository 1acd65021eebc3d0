// Building the procedural models: each kind's full mesh on its own, every kind as a level load
// asks for them (the full meshes; the simpler levels wait until a renderer asks), and every kind
// at every detail level, as a window that draws them all small ends up building.

#include <benchmark/benchmark.h>

#include <cstddef>

#include "engine/render/models/ModelLibrary.h"

namespace {

using engine::MeshPtr;
using engine::ModelDetail;
using engine::ModelKind;
using engine::ModelLibrary;

void BM_BuildFullModel(benchmark::State& state) {
    const ModelKind kind = ModelLibrary::allKinds()[static_cast<size_t>(state.range(0))];
    state.SetLabel(ModelLibrary::kindName(kind));
    size_t vertices = 0;
    for (auto _ : state) {
        MeshPtr mesh = ModelLibrary::build(kind, ModelDetail::Full);
        vertices = mesh->positions.size();
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_BuildFullModel)->DenseRange(0, ModelLibrary::kKindCount - 1);

void BM_BuildEveryKindAsALevelLoadDoes(benchmark::State& state) {
    for (auto _ : state) {
        for (ModelKind kind : ModelLibrary::allKinds()) {
            MeshPtr mesh = ModelLibrary::build(kind);
            benchmark::DoNotOptimize(mesh);
        }
    }
}
BENCHMARK(BM_BuildEveryKindAsALevelLoadDoes)->Unit(benchmark::kMillisecond);

void BM_BuildEveryKindAtEveryLevel(benchmark::State& state) {
    for (auto _ : state) {
        for (ModelKind kind : ModelLibrary::allKinds()) {
            MeshPtr mesh = ModelLibrary::build(kind);
            for (const engine::MeshLod& lod : mesh->lods) {
                benchmark::DoNotOptimize(lod.mesh());
            }
        }
    }
}
BENCHMARK(BM_BuildEveryKindAtEveryLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
