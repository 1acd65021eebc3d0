// The spawner station: a pooled spawner drops balls, one a frame, into a kill zone that sends
// them back to their pools, so the stream never clones once the pools have grown.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/WorldText.h"
#include "framework/pool/PoolObject.h"
#include "framework/spawning/DisableObjects.h"
#include "framework/spawning/Spawner.h"
#include "scenes/showcase/KitStations.h"
#include "scenes/showcase/PoolSweeper.h"
#include "scenes/showcase/ShowcaseBuild.h"

namespace scenes {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;
using Json = ShowcaseStations::Json;

namespace {
// An inactive pooled ball to clone from.
GameObject* ballTemplate(ShowcaseBuild& b, ShowcaseBuild::Open& s, const char* name,
                         const engine::Color& c) {
    // Switched off before the pool and physics components are attached, so they join an object
    // that is already inactive.
    GameObject* t =
        ShowcaseShapes::solid(name, s.world, b.shapes.ball, Vec3(), Vec3(0.45f, 0.45f, 0.45f), c);
    t->setActive(false);
    t->addComponent<framework::PoolObject>();
    t->addComponent<engine::RigidBody>();
    t->addComponent<engine::SphereCollider>();
    return t;
}
}  // namespace

// Lays out the kill zone at the bottom and the spawner at the configured height above it, so one
// number sets the length of the fall and the camera's distance.
void spawnerStation(ShowcaseBuild& b) {
    ShowcaseBuild::Open s = b.open("spawner");
    const StationDesc& d = s.d;
    const float height = d.number("height");

    // One unit tall and centred at -0.5, the zone has its top face at y 0.
    GameObject* zone = ShowcaseShapes::solid("KillZone", s.world, b.shapes.box, Vec3(0, -0.5f, 0),
                                             Vec3(12, 1, 6), d.color("killZone"));
    // As a trigger the box reports the balls entering it instead of holding them up on its
    // surface.
    zone->addComponent<engine::BoxCollider>()->isTrigger = true;
    zone->addComponent<framework::DisableObjects>();
    b.label(s.world, Vec3(0, -0.5f, -3.3f), d.text("killZone"), 0.5f);

    GameObject* spawnerObject = GameObject::create("Spawner", &s.world);
    spawnerObject->transform().setLocalPosition(Vec3(0, height, 0));
    ShowcaseShapes::solid("Nozzle", spawnerObject->transform(), b.shapes.box, Vec3(0, 1.9f, 0),
                          Vec3(3.6f, 0.3f, 3.6f), d.color("spawner"));
    auto* spawner = spawnerObject->addComponent<framework::Spawner>();
    // Each of the spawner's three template slots gets its own inactive ball, differing from the
    // others in name and colour only.
    spawner->cubeTemplate = ballTemplate(b, s, "Ball A", d.color("ballA"));
    spawner->sphereTemplate = ballTemplate(b, s, "Ball B", d.color("ballB"));
    spawner->capsuleTemplate = ballTemplate(b, s, "Ball C", d.color("ballC"));
    spawner->range = d.number("range");
    b.label(s.world, Vec3(0, height + 2.6f, 0), d.text("spawner"), 0.6f);
    s.world.gameObject().addComponent<PoolSweeper>();

    // The camera backs off in proportion to the drop: a height of 10 puts it at y 5.5 and z -16.
    b.stationCamera(s, Vec3(0, height * 0.5f + 0.5f, -height * 1.6f), Vec3(0, 0, 0),
                    d.number("cameraFov"));

    s.station.probes.emplace_back("balls", [sp = Ref<framework::Spawner>(spawner)](Json& j) {
        j["out"] = PoolSweeper::activeCount();
        int idle = 0;
        // The pools are static members of Spawner rather than part of this instance. One that does
        // not exist is null and counts as zero idle balls.
        for (const auto* pool :
             {framework::Spawner::cubePool.get(), framework::Spawner::spherePool.get(),
              framework::Spawner::capsulePool.get()}) {
            idle += pool ? pool->pooledCount() : 0;
        }
        j["idleInPools"] = idle;
        // Needs the spawner to exist, to be active and enabled, and to have canSpawn set.
        j["spawning"] = sp && sp->activeAndEnabled() && sp->canSpawn;
    });
    b.close(s);
}

}  // namespace scenes
