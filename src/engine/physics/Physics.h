#pragma once
// The physics module: ray casts against the registered colliders, integration of rigid bodies
// after each fixed step, and trigger overlap events.
//
// Trigger rule: a pair of colliders reports enter / stay / exit when at least one of them is a
// trigger and at least one of their objects (or an ancestor) carries a RigidBody. Overlap is the
// overlap of the two colliders' world-space axis-aligned boxes (two spheres are tested exactly).
// Enter comes on the first step of an overlap, stay on every later step it lasts, exit on the
// first step it is gone. The hooks go to every active and enabled component of both objects,
// each told about the other collider. A collider that leaves the simulation (disabled, its object
// deactivated or destroyed) drops its overlaps without exit calls; if it comes back inside a
// trigger it enters again.

#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/math/Vec3.h"
#include "engine/physics/RayHit.h"

namespace engine {

class Collider;
class RigidBody;

class Physics : public EngineModule {
  public:
    static constexpr int kAllLayers = -1;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    Vec3 gravity{0.0f, -9.81f, 0.0f};

    // Nearest hit over the enabled colliders of active objects whose layer bit is in layerMask.
    // Linear in the number of colliders; allocates nothing.
    bool raycast(const Ray& ray, RayHit& out, float maxDistance = kInfinity,
                 int layerMask = kAllLayers, bool hitTriggers = true) const;
    // Every hit (one per collider), nearest first. `out` is cleared first and its storage reused,
    // so a caller that keeps the vector does not allocate once it has grown. Returns the count.
    size_t raycastAll(const Ray& ray, std::vector<RayHit>& out, float maxDistance = kInfinity,
                      int layerMask = kAllLayers, bool hitTriggers = true) const;

    // The same against the current engine's physics module.
    static bool cast(const Ray& ray, RayHit& out, float maxDistance = kInfinity,
                     int layerMask = kAllLayers, bool hitTriggers = true);
    static size_t castAll(const Ray& ray, std::vector<RayHit>& out, float maxDistance = kInfinity,
                          int layerMask = kAllLayers, bool hitTriggers = true);

    size_t colliderCount() const { return colliders_.size(); }
    size_t bodyCount() const { return bodies_.size(); }
    // Pairs currently overlapping under the trigger rule.
    size_t contactCount() const { return contacts_.size(); }

    void afterFixedStep(float step) override;

  private:
    friend class Collider;
    friend class RigidBody;

    enum class EventKind : uint8_t { Enter, Stay, Exit };
    struct Contact {
        Collider* a;
        Collider* b;
        uint32_t seenStep;
    };
    struct Event {
        EventKind kind;
        Collider* a;
        Collider* b;
        std::shared_ptr<LifeToken> aToken;
        std::shared_ptr<LifeToken> bToken;
    };

    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(RigidBody& b);
    void removeBody(RigidBody& b);

    void integrateBodies(float step);
    void updateTriggers();
    void dispatch(const Event& e);
    static uint64_t pairKey(const Collider& a, const Collider& b);
    static bool overlaps(const Collider& a, const Bounds& aBox, const Collider& b,
                         const Bounds& bBox);

    std::vector<Collider*> colliders_;
    std::vector<RigidBody*> bodies_;

    // Overlapping pairs in the order they began, with an index by pair for the per-step lookup.
    std::vector<Contact> contacts_;
    std::unordered_map<uint64_t, size_t> contactIndex_;
    uint32_t step_ = 0;
    uint32_t nextColliderId_ = 1;

    // Scratch kept between steps so a steady scene does not allocate.
    std::vector<Event> events_;
    std::vector<RigidBody*> bodyOf_;
    std::vector<Bounds> boxes_;
};

}  // namespace engine
