// The pooled spawner and its kill zone: a steady stream that clones nothing once the pools have
// grown, and objects that come back through their pool.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "framework/pool/PoolObject.h"
#include "framework/spawning/DisableObjects.h"
#include "framework/spawning/Spawner.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Vec3;
using framework::PoolObject;
using framework::Spawner;

GameObject* pooledTemplate(const char* name) {
    GameObject* t = GameObject::create(name);
    t->setActive(false);
    t->addComponent<PoolObject>();
    t->addComponent<engine::RigidBody>();
    t->addComponent<engine::SphereCollider>();
    return t;
}

// A wide trigger slab whose top is at y = 0.
GameObject* killZone() {
    GameObject* zone = GameObject::create("kill zone");
    zone->transform().setPosition({0, -1, 0});
    zone->transform().setLocalScale({100, 2, 100});
    zone->addComponent<engine::BoxCollider>()->isTrigger = true;
    zone->addComponent<framework::DisableObjects>();
    return zone;
}

struct Rig {
    std::vector<GameObject*> templates;
    Spawner* spawner = nullptr;
};

Rig makeRig(Vec3 at, float range) {
    Rig r;
    r.templates = {pooledTemplate("cube"), pooledTemplate("sphere"), pooledTemplate("capsule")};
    GameObject* s = GameObject::create("spawner");
    s->setActive(false);
    s->transform().setPosition(at);
    r.spawner = s->addComponent<Spawner>();
    r.spawner->cubeTemplate = r.templates[0];
    r.spawner->sphereTemplate = r.templates[1];
    r.spawner->capsuleTemplate = r.templates[2];
    r.spawner->range = range;
    s->setActive(true);
    return r;
}

// Clones in the scene (templates left out), and how many of them are active, per kind.
struct Census {
    size_t clones = 0;
    size_t active = 0;
    size_t clonesOf[3] = {};
    size_t activeOf[3] = {};
};
Census census(Engine& e, const Rig& r) {
    std::vector<PoolObject*> all;
    e.findAll<PoolObject>(all, true);
    Census c;
    for (PoolObject* p : all) {
        GameObject* o = &p->gameObject();
        if (std::find(r.templates.begin(), r.templates.end(), o) != r.templates.end()) {
            continue;
        }
        for (size_t k = 0; k < 3; ++k) {
            if (o->name().rfind(r.templates[k]->name(), 0) == 0) {
                ++c.clonesOf[k];
                c.activeOf[k] += o->activeSelf() ? 1 : 0;
            }
        }
        ++c.clones;
        c.active += o->activeSelf() ? 1 : 0;
    }
    return c;
}

size_t pooled() {
    return static_cast<size_t>(Spawner::cubePool->pooledCount() +
                               Spawner::spherePool->pooledCount() +
                               Spawner::capsulePool->pooledCount());
}

TEST(Spawner, ASteadyStreamThroughAKillZoneClonesOnlyWhenItsPoolIsEmpty) {
    engine::Random::seed(7);
    Engine e;
    killZone();
    Rig r = makeRig({0, 4, 0}, 1);
    // From at most 5 up, a fall to y = 0 takes about a second: 60 frames of one spawn each.
    size_t peakActive[3] = {};
    Census c;
    for (int frame = 0; frame < 450; ++frame) {
        e.runFrames(1);
        c = census(e, r);
        for (size_t k = 0; k < 3; ++k) {
            peakActive[k] = std::max(peakActive[k], c.activeOf[k]);
        }
        ASSERT_EQ(c.clones, c.active + pooled())
            << "frame " << frame << ": every clone is in flight or waiting in its pool";
    }
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // A pool clones only when every object of its kind is out, so it never holds more
        // than the most that were out at once.
        EXPECT_EQ(c.clonesOf[k], peakActive[k]);
    }
    EXPECT_EQ(c.clones, c.clonesOf[0] + c.clonesOf[1] + c.clonesOf[2]);
    EXPECT_GT(c.clones, 40u);
    EXPECT_LT(c.clones, 120u) << "450 spawns lived on returned objects";
    std::vector<engine::RigidBody*> bodies;
    e.findAll<engine::RigidBody>(bodies);
    for (engine::RigidBody* b : bodies) {
        EXPECT_GT(b->position().y, -0.5f) << "nothing falls through the kill zone";
    }
}

TEST(Spawner, SpawnsOnePerFrameInsideItsRangeAtRest) {
    engine::Random::seed(11);
    Engine e;
    Rig r = makeRig({5, 20, -3}, 2);
    e.runFrames(1);
    const size_t first = census(e, r).clones;
    EXPECT_GE(first, 1u);
    e.runFrames(10);
    EXPECT_EQ(census(e, r).clones, first + 10) << "one per frame";

    // A spawned object starts at rest inside the sphere, whatever it did before.
    e.runFrames(40);
    std::vector<PoolObject*> all;
    e.findAll<PoolObject>(all);
    ASSERT_FALSE(all.empty());
    all.front()->gameObject().getComponent<engine::RigidBody>()->velocity = {9, 9, 9};
    all.front()->gameObject().setActive(false);  // back to its pool
    for (int i = 0; i < 30; ++i) {
        r.spawner->canSpawn = false;  // the routine ends at its next turn
        r.spawner->Spawn();
    }
    EXPECT_EQ(all.front()->gameObject().activeSelf(), true) << "pulled again";
    EXPECT_EQ(all.front()->gameObject().getComponent<engine::RigidBody>()->velocity, Vec3());
    // Freshly spawned objects (not yet moved by physics) sit within the range.
    r.spawner->Spawn();
    std::vector<PoolObject*> now;
    e.findAll<PoolObject>(now);
    size_t inside = 0;
    for (PoolObject* p : now) {
        inside += engine::distance(p->transform().position(), Vec3(5, 20, -3)) <= 2.0f + 1e-4f;
    }
    EXPECT_GE(inside, 31u);
}

TEST(Spawner, CanSpawnFalseEndsTheStream) {
    Engine e;
    Rig r = makeRig({0, 50, 0}, 1);
    e.runFrames(5);
    r.spawner->canSpawn = false;
    e.runFrames(1);
    const size_t n = census(e, r).clones;
    r.spawner->canSpawn = true;
    e.runFrames(20);
    EXPECT_EQ(census(e, r).clones, n) << "the routine has ended; only enabling starts it again";
    r.spawner->setEnabled(false);
    r.spawner->setEnabled(true);
    e.runFrames(3);
    EXPECT_GT(census(e, r).clones, n);
}

TEST(DisableObjects, AFallenObjectIsBackInItsPoolAndPulledNext) {
    Engine e;
    killZone();
    GameObject* tmpl = pooledTemplate("ball");
    framework::ObjectPool<PoolObject> pool(tmpl);
    PoolObject* a = pool.Pull(Vec3(0, 1, 0));
    PoolObject* b = pool.Pull(Vec3(30, 50, 0));
    ASSERT_NE(a, b);
    e.runFrames(60);  // a falls from y = 1 into the zone; b is still high up
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_TRUE(b->gameObject().activeSelf());
    EXPECT_EQ(pool.pooledCount(), 1);
    EXPECT_EQ(pool.Pull(), a) << "the fallen one is the next out";
}

}  // namespace
