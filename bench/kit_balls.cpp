// The gameplay kit's pooled stream: a spawner drops a ball a frame from 14 units up into a kill
// zone, which sends each back to its pool, so about 100 balls are in flight at any time. Time per
// frame and heap allocations per steady-state frame (counted by replacing the global operator
// new; a frame in which a pool had to grow is counted apart), with the trigger checks and the
// pool round trips included. Also a player standing in player triggers.

#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "framework/helpers/EventTrigger.h"
#include "framework/pool/PoolObject.h"
#include "framework/spawning/DisableObjects.h"
#include "framework/spawning/Spawner.h"

namespace {

using engine::GameObject;

GameObject* ballTemplate(const char* name) {
    GameObject* t = GameObject::create(name);
    t->setActive(false);
    t->addComponent<framework::PoolObject>();
    t->addComponent<engine::RigidBody>();
    t->addComponent<engine::SphereCollider>();
    return t;
}

size_t inFlight(engine::Engine& e, std::vector<engine::RigidBody*>& scratch) {
    scratch.clear();
    e.findAll<engine::RigidBody>(scratch);
    return scratch.size();
}

// Pooled objects made so far, in flight or waiting.
size_t made(engine::Engine& e, std::vector<framework::PoolObject*>& scratch) {
    scratch.clear();
    e.findAll<framework::PoolObject>(scratch, true);
    return scratch.size();
}

void BM_HundredPooledBallsInFlight(benchmark::State& state) {
    engine::Random::seed(5);
    engine::Engine e;
    GameObject* zone = GameObject::create("kill zone");
    zone->transform().setPosition({0, -1, 0});
    zone->transform().setLocalScale({50, 2, 50});
    zone->addComponent<engine::BoxCollider>()->isTrigger = true;
    zone->addComponent<framework::DisableObjects>();

    GameObject* s = GameObject::create("spawner");
    s->setActive(false);
    s->transform().setPosition({0, 14, 0});
    auto* spawner = s->addComponent<framework::Spawner>();
    spawner->cubeTemplate = ballTemplate("cube");
    spawner->sphereTemplate = ballTemplate("sphere");
    spawner->capsuleTemplate = ballTemplate("capsule");
    spawner->range = 0.5f;
    s->setActive(true);

    // Warm up: the first balls land after about 100 frames; after some thousands more every
    // pool has grown to what the stream needs and every list is at capacity.
    e.runFrames(6000);
    std::vector<engine::RigidBody*> scratch;
    scratch.reserve(1024);
    std::vector<framework::PoolObject*> pooledScratch;
    pooledScratch.reserve(1024);
    long frames = 0;
    long steadyAllocs = 0;
    long growthFrames = 0;
    size_t flying = 0;
    size_t objects = made(e, pooledScratch);
    for (auto _ : state) {
        const long before = benchsupport::allocationCount();
        e.frame();
        const long allocs = benchsupport::allocationCount() - before;
        ++frames;
        // The kind of each ball is drawn at random, so now and then more of one kind are out
        // than ever before and its pool clones one: a pool growing, not a steady frame.
        const size_t now = made(e, pooledScratch);
        if (now != objects) {
            ++growthFrames;
            objects = now;
        } else {
            steadyAllocs += allocs;
        }
        flying += inFlight(e, scratch);
    }
    const long steadyFrames = frames - growthFrames;
    state.counters["allocs_per_frame"] =
        steadyFrames ? static_cast<double>(steadyAllocs) / static_cast<double>(steadyFrames) : 0.0;
    state.counters["growth_frames"] = static_cast<double>(growthFrames);
    state.counters["pooled_objects"] = static_cast<double>(objects);
    state.counters["balls_in_flight"] =
        frames ? static_cast<double>(flying) / static_cast<double>(frames) : 0.0;
    state.counters["per_frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HundredPooledBallsInFlight);

// A player standing in 20 player triggers whose stay callbacks run every 0.1 s: the trigger
// checks and the callback lists allocate nothing per frame.
void BM_PlayerStayingInEventTriggers(benchmark::State& state) {
    engine::Engine e;
    long stays = 0;
    for (int i = 0; i < 20; ++i) {
        GameObject* zone = GameObject::create("zone");
        zone->transform().setPosition({static_cast<float>(i) * 0.01f, 0, 0});
        zone->addComponent<engine::BoxCollider>()->isTrigger = true;
        auto* trigger = zone->addComponent<framework::EventTrigger>();
        trigger->OnStayEvent.addListener([&stays] { ++stays; });
    }
    GameObject* player = GameObject::create("player");
    player->setTag(framework::EventTrigger::kPlayerTag);
    player->addComponent<engine::BoxCollider>();
    player->addComponent<engine::RigidBody>()->useGravity = false;
    e.runFrames(30);
    const long before = benchsupport::allocationCount();
    long frames = 0;
    for (auto _ : state) {
        e.frame();
        ++frames;
    }
    const long allocs = benchsupport::allocationCount() - before;
    if (stays == 0) {
        state.SkipWithError("the stay callbacks never ran");
    }
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["per_frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlayerStayingInEventTriggers);

}  // namespace

BENCHMARK_MAIN();
