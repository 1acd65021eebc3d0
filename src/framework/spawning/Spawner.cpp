#include "framework/spawning/Spawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"

namespace framework {

void Spawner::onEnable() {
    // Objects of the pools being replaced keep returning to them; nobody pulls from them again.
    cubePool = std::make_unique<Pool>(cubeTemplate.get());
    spherePool = std::make_unique<Pool>(sphereTemplate.get());
    capsulePool = std::make_unique<Pool>(capsuleTemplate.get());
    startRoutine(spawnEveryFrame());
}

engine::Routine Spawner::spawnEveryFrame() {
    while (canSpawn) {
        Spawn();
        co_await engine::nextFrame();
    }
}

void Spawner::Spawn() {
    Pool* pools[3] = {cubePool.get(), spherePool.get(), capsulePool.get()};
    const int kind = engine::Random::range(0, 3);
    const engine::Vec3 at = transform().position() + engine::Random::insideUnitSphere() * range;
    const engine::Quat turn = engine::Random::rotationUniform();
    Pool* pool = pools[kind];
    engine::GameObject* obj = pool ? pool->PullSceneObject(at, turn) : nullptr;
    if (!obj) {
        return;  // no pool yet, or a template without a PoolObject
    }
    if (auto* rb = obj->getComponent<engine::RigidBody>()) {
        rb->velocity = engine::Vec3();
    }
}

}  // namespace framework
