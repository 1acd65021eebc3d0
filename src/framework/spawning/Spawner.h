#pragma once
// Spawns pooled physics objects (cubes, spheres, capsules) at random inside a sphere around
// itself, one per frame while canSpawn holds. Objects come back through their pool (a kill zone
// deactivates them), so a steady stream clones nothing once the pools have grown.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/pool/ObjectPool.h"
#include "framework/pool/PoolObject.h"

namespace framework {

class Spawner : public engine::ComponentOf<Spawner> {
  public:
    using Pool = ObjectPool<PoolObject>;

    // Each carries a PoolObject and a rigid body.
    engine::Ref<engine::GameObject> cubeTemplate;
    engine::Ref<engine::GameObject> sphereTemplate;
    engine::Ref<engine::GameObject> capsuleTemplate;
    float range = 5.0f;
    // One pool per kind, shared by every spawner; enabling a spawner starts fresh ones.
    static inline std::unique_ptr<Pool> cubePool;
    static inline std::unique_ptr<Pool> spherePool;
    static inline std::unique_ptr<Pool> capsulePool;
    bool canSpawn = true;

    // One object of a random kind at a random place and turn, at rest.
    void Spawn();

  protected:
    void onEnable() override;

  private:
    engine::Routine spawnEveryFrame();
};

}  // namespace framework
