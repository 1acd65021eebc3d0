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
// trigger it enters again. Two colliders whose object layers are set not to interact never
// overlap (every pair of layers interacts until told otherwise).

#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mat4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/physics/RayHit.h"

namespace engine {

class Camera;
class Collider;
class RigidBody;

class Physics : public EngineModule {
  public:
    static constexpr int kAllLayers = -1;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    Vec3 gravity{0.0f, -9.81f, 0.0f};

    Physics();

    // Nearest hit over the enabled colliders of active objects whose layer bit is in layerMask.
    // Linear in the number of colliders; allocates nothing.
    bool raycast(const Ray& ray, RayHit& out, float maxDistance = kInfinity,
                 int layerMask = kAllLayers, bool hitTriggers = true) const;
    // Every hit (one per collider), nearest first. `out` is cleared first and its storage reused,
    // so a caller that keeps the vector does not allocate once it has grown. Returns the count.
    size_t raycastAll(const Ray& ray, std::vector<RayHit>& out, float maxDistance = kInfinity,
                      int layerMask = kAllLayers, bool hitTriggers = true) const;

    // raycast with the defaults (every layer, triggers too, no range limit), answered from the
    // last such cast while that answer must still hold: the same frame, the very same ray, the
    // same colliders registered, and no collider's transform or ancestor marked changed since
    // (poses, activation, enabling, components). Many components asking about one press pay
    // for one cast. Shape fields set directly (a box's size) are not watched: a component
    // that changes them between two such asks in one frame must use raycast.
    bool raycastKept(const Ray& ray, RayHit& out);
    // raycastKept of the camera's ray through a screen point. The ray is kept too, while the
    // camera, its lens (what projectionMatrix() is made from), the screen's size and the
    // camera's transform and ancestors are unchanged, so many asks about one press also pay for
    // one ray.
    bool raycastKept(const Camera& camera, const Vec2& screen, RayHit& out);

    // The same against the current engine's physics module.
    static bool cast(const Ray& ray, RayHit& out, float maxDistance = kInfinity,
                     int layerMask = kAllLayers, bool hitTriggers = true);
    static size_t castAll(const Ray& ray, std::vector<RayHit>& out, float maxDistance = kInfinity,
                          int layerMask = kAllLayers, bool hitTriggers = true);

    // A layer mask with the bits of the given layers (0..31; others are left out).
    static int maskOf(std::initializer_list<int> layers);

    // Whether colliders on layers a and b report trigger overlaps; layers outside 0..31 always
    // interact.
    void setLayersInteract(int a, int b, bool interact);
    bool layersInteract(int a, int b) const;

    // Where a free body (not kinematic, using gravity, no other force) that sets off from
    // `start` with `velocity` is after `seconds` of flight, as the fixed-step integration moves
    // it: exact at whole steps, and the same curve between them. A preview drawn from this lies
    // on the path the body then flies.
    Vec3 flightPoint(const Vec3& start, const Vec3& velocity, float seconds) const;

    size_t colliderCount() const { return colliders_.size(); }
    size_t bodyCount() const { return bodies_.size(); }
    // Pairs currently overlapping under the trigger rule.
    size_t contactCount() const { return contacts_.size(); }

    void afterFixedStep(float step) override;
    // The length of the step being simulated (inside trigger hooks), else of the last one.
    float stepTime() const { return stepTime_; }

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
    void reindexContacts();
    static uint64_t pairKey(const Collider& a, const Collider& b);
    static bool overlaps(const Collider& a, const Bounds& aBox, const Collider& b,
                         const Bounds& bBox);

    std::vector<Collider*> colliders_;
    std::vector<RigidBody*> bodies_;
    // Counts additions and removals of colliders, so a kept cast knows the list is the same.
    uint64_t collidersChanged_ = 0;

    // The answer raycastKept gives again while it holds.
    struct KeptCast {
        bool held = false;
        bool found = false;
        Ray ray;
        RayHit hit;
        int64_t frame = 0;
        uint64_t colliders = 0;
        uint32_t generation = 0;
    };
    KeptCast kept_;
    bool keptHolds(const Ray& ray) const;
    // What a camera's projectionMatrix() is made from, besides the screen's size.
    struct Lens {
        bool custom = false;
        bool orthographic = false;
        float fieldOfView = 0;
        float orthographicSize = 0;
        Vec2 lensShift;
        float nearClip = 0;
        float farClip = 0;
        Mat4 projection;  // only when custom
    };
    static Lens lensOf(const Camera& camera);
    static bool sameLens(const Lens& a, const Lens& b);
    // The camera's ray through a screen point, with what it was made from.
    struct KeptRay {
        bool held = false;
        Ref<Camera> camera;
        Vec2 screen;
        Lens lens;
        int width = 0;
        int height = 0;
        int64_t frame = 0;
        uint32_t generation = 0;
        Ray ray;
    };
    KeptRay keptRay_;
    bool keptRayHolds(const Camera& camera, const Vec2& screen, const Lens& lens) const;

    // Overlapping pairs in the order they began, with an index by pair for the per-step lookup.
    using IndexEntry = std::pair<uint64_t, size_t>;
    std::vector<Contact> contacts_;
    std::vector<IndexEntry> contactIndex_;  // sorted by pair key
    uint32_t step_ = 0;
    float stepTime_ = 0.02f;
    uint32_t nextColliderId_ = 1;
    // Bit b of interacts_[a]: layers a and b take part in trigger overlaps together.
    std::array<uint32_t, 32> interacts_ = filledMasks();
    static constexpr std::array<uint32_t, 32> filledMasks() {
        std::array<uint32_t, 32> all{};
        for (uint32_t& m : all) {
            m = ~0u;
        }
        return all;
    }

    // Scratch kept between steps so a steady scene does not allocate.
    std::vector<Event> events_;
    std::vector<RigidBody*> bodyOf_;
    std::vector<Bounds> boxes_;
};

}  // namespace engine
