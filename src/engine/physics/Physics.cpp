#include "engine/physics/Physics.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool inMask(const Collider& c, int layerMask) {
    if (layerMask == Physics::kAllLayers) {
        return true;
    }
    int layer = c.gameObject().layer();
    if (layer < 0 || layer > 31) {
        return false;
    }
    return (static_cast<uint32_t>(layerMask) >> layer) & 1u;
}

bool castable(const Collider& c, int layerMask, bool hitTriggers) {
    return c.activeAndEnabled() && (hitTriggers || !c.isTrigger) && inMask(c, layerMask);
}

}  // namespace

Physics::Physics() {
    // Room up front for the overlaps of a busy scene, so contacts that come and go in bursts do
    // not grow the lists in the middle of play.
    constexpr size_t kExpectedContacts = 64;
    contacts_.reserve(kExpectedContacts);
    contactIndex_.reserve(kExpectedContacts);
    events_.reserve(kExpectedContacts * 2);
}

// ---------------------------------------------------------------- ray casts

bool Physics::raycast(const Ray& ray, RayHit& out, float maxDistance, int layerMask,
                      bool hitTriggers) const {
    if (!(maxDistance >= 0.0f) || ray.direction.sqrLength() < 0.5f) {
        return false;  // NaN or negative range, or a ray pointing nowhere
    }
    bool found = false;
    float best = maxDistance;
    RayHit hit;
    for (const Collider* c : colliders_) {
        if (castable(*c, layerMask, hitTriggers) && c->intersectRay(ray, best, hit)) {
            // Later colliders must beat the nearest so far; ties keep the earlier one.
            if (!found || hit.distance < out.distance) {
                out = hit;
                found = true;
                best = hit.distance;
            }
        }
    }
    return found;
}

bool Physics::keptHolds(const Ray& ray) const {
    const KeptCast& k = kept_;
    if (!k.held || k.frame != Time::frameCount() || k.colliders != collidersChanged_ ||
        !sameBits(k.ray.origin, ray.origin) || !sameBits(k.ray.direction, ray.direction)) {
        return false;
    }
    if (Transform::lastMarkedIn() < k.generation) {
        return true;  // nothing at all was marked since the cast
    }
    // A change marks the transform and its ancestors, so a collider moved by anything above it
    // shows on its own chain. A registered collider's object and its ancestors are alive.
    for (const Collider* c : colliders_) {
        for (const Transform* t = &c->transform(); t; t = t->parent()) {
            if (t->changedIn() >= k.generation) {
                return false;
            }
        }
    }
    return true;
}

bool Physics::raycastKept(const Ray& ray, RayHit& out) {
    if (!keptHolds(ray)) {
        KeptCast& k = kept_;
        k.held = false;
        // Marks made from here on are newer than the cast, whatever was marked before it.
        Transform::nextGeneration();
        k.generation = Transform::generation();
        k.found = raycast(ray, k.hit);
        k.ray = ray;
        k.frame = Time::frameCount();
        k.colliders = collidersChanged_;
        k.held = true;
    }
    if (kept_.found) {
        out = kept_.hit;
    }
    return kept_.found;
}

Physics::Lens Physics::lensOf(const Camera& camera) {
    Lens l;
    l.custom = camera.hasCustomProjection();
    if (l.custom) {
        l.projection = camera.projectionMatrix();  // the matrix set, handed back as it is
    } else {
        l.orthographic = camera.orthographic;
        l.fieldOfView = camera.fieldOfView;
        l.orthographicSize = camera.orthographicSize;
        l.lensShift = camera.lensShift;
        l.nearClip = camera.nearClip;
        l.farClip = camera.farClip;
    }
    return l;
}

bool Physics::sameLens(const Lens& a, const Lens& b) {
    if (a.custom != b.custom) {
        return false;
    }
    if (a.custom) {
        return std::memcmp(&a.projection, &b.projection, sizeof(Mat4)) == 0;
    }
    return a.orthographic == b.orthographic && sameBits(a.fieldOfView, b.fieldOfView) &&
           sameBits(a.orthographicSize, b.orthographicSize) && sameBits(a.lensShift, b.lensShift) &&
           sameBits(a.nearClip, b.nearClip) && sameBits(a.farClip, b.farClip);
}

bool Physics::keptRayHolds(const Camera& camera, const Vec2& screen, const Lens& lens) const {
    const KeptRay& r = keptRay_;
    if (!r.held || r.frame != Time::frameCount() || r.camera.get() != &camera ||
        !sameBits(r.screen, screen) || !sameLens(r.lens, lens)) {
        return false;
    }
    const Engine& e = Engine::get();
    if (r.width != e.screenWidth() || r.height != e.screenHeight()) {
        return false;
    }
    if (Transform::lastMarkedIn() < r.generation) {
        return true;
    }
    for (const Transform* t = &camera.transform(); t; t = t->parent()) {
        if (t->changedIn() >= r.generation) {
            return false;
        }
    }
    return true;
}

bool Physics::raycastKept(const Camera& camera, const Vec2& screen, RayHit& out) {
    // The lens inputs stand for the projection: it is made from them and the screen's size.
    const Lens lens = lensOf(camera);
    if (!keptRayHolds(camera, screen, lens)) {
        KeptRay& r = keptRay_;
        // Marks made from here on are newer than the ray.
        Transform::nextGeneration();
        r.generation = Transform::generation();
        r.frame = Time::frameCount();
        r.ray = camera.screenPointToRay(screen);
        r.camera = const_cast<Camera*>(&camera);
        r.screen = screen;
        r.lens = lens;
        r.width = Engine::get().screenWidth();
        r.height = Engine::get().screenHeight();
        r.held = true;
    }
    return raycastKept(keptRay_.ray, out);
}

size_t Physics::raycastAll(const Ray& ray, std::vector<RayHit>& out, float maxDistance,
                           int layerMask, bool hitTriggers) const {
    out.clear();
    if (!(maxDistance >= 0.0f) || ray.direction.sqrLength() < 0.5f) {
        return 0;
    }
    RayHit hit;
    for (const Collider* c : colliders_) {
        if (castable(*c, layerMask, hitTriggers) && c->intersectRay(ray, maxDistance, hit)) {
            out.push_back(hit);
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
    return out.size();
}

bool Physics::cast(const Ray& ray, RayHit& out, float maxDistance, int layerMask,
                   bool hitTriggers) {
    return Engine::get().module<Physics>().raycast(ray, out, maxDistance, layerMask, hitTriggers);
}

size_t Physics::castAll(const Ray& ray, std::vector<RayHit>& out, float maxDistance, int layerMask,
                        bool hitTriggers) {
    return Engine::get().module<Physics>().raycastAll(ray, out, maxDistance, layerMask,
                                                      hitTriggers);
}

// ---------------------------------------------------------------- layers

int Physics::maskOf(std::initializer_list<int> layers) {
    uint32_t mask = 0;
    for (int l : layers) {
        if (l >= 0 && l <= 31) {
            mask |= 1u << l;
        }
    }
    return static_cast<int>(mask);
}

void Physics::setLayersInteract(int a, int b, bool interact) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        return;
    }
    if (interact) {
        interacts_[a] |= 1u << b;
        interacts_[b] |= 1u << a;
    } else {
        interacts_[a] &= ~(1u << b);
        interacts_[b] &= ~(1u << a);
    }
}

bool Physics::layersInteract(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        return true;
    }
    return (interacts_[a] >> b) & 1u;
}

Vec3 Physics::flightPoint(const Vec3& start, const Vec3& velocity, float seconds) const {
    // Semi-implicit Euler adds a * dt * k to the velocity before each of the n steps, so the
    // body is at start + v t + a dt^2 n (n + 1) / 2 = start + v t + a (t^2 + t dt) / 2: the
    // closed-form parabola plus a lag of a t dt / 2.
    const float dt = Time::kFixedStep;
    return start + velocity * seconds + gravity * (0.5f * (seconds * seconds + seconds * dt));
}

// ---------------------------------------------------------------- registration

void Physics::addCollider(Collider& c) {
    if (c.physicsSlot_ != Collider::kUnregistered) {
        return;
    }
    c.physicsSlot_ = colliders_.size();
    c.physicsId_ = nextColliderId_++;
    ++collidersChanged_;
    colliders_.push_back(&c);
}

void Physics::removeCollider(Collider& c) {
    size_t slot = c.physicsSlot_;
    if (slot == Collider::kUnregistered || slot >= colliders_.size() || colliders_[slot] != &c) {
        return;
    }
    colliders_[slot] = colliders_.back();
    colliders_[slot]->physicsSlot_ = slot;
    colliders_.pop_back();
    c.physicsSlot_ = Collider::kUnregistered;
    ++collidersChanged_;

    auto involved = [&c](const Contact& k) { return k.a == &c || k.b == &c; };
    if (std::any_of(contacts_.begin(), contacts_.end(), involved)) {
        std::erase_if(contacts_, involved);
        reindexContacts();
    }
}

void Physics::addBody(RigidBody& b) {
    if (b.physicsSlot_ != static_cast<size_t>(-1)) {
        return;
    }
    b.physicsSlot_ = bodies_.size();
    bodies_.push_back(&b);
}

void Physics::removeBody(RigidBody& b) {
    size_t slot = b.physicsSlot_;
    if (slot >= bodies_.size() || bodies_[slot] != &b) {
        return;
    }
    bodies_[slot] = bodies_.back();
    bodies_[slot]->physicsSlot_ = slot;
    bodies_.pop_back();
    b.physicsSlot_ = static_cast<size_t>(-1);
}

// ---------------------------------------------------------------- stepping

void Physics::afterFixedStep(float step) {
    stepTime_ = step;
    integrateBodies(step);
    updateTriggers();
}

void Physics::integrateBodies(float step) {
    // Integration runs no game code, so the list cannot change under the loop.
    for (RigidBody* b : bodies_) {
        if (b->activeAndEnabled()) {
            b->integrate(step, gravity);
        }
    }
}

void Physics::reindexContacts() {
    // A sorted vector rather than a hash map: once it has grown, a contact that begins or ends
    // allocates nothing.
    contactIndex_.clear();
    for (size_t i = 0; i < contacts_.size(); ++i) {
        contactIndex_.push_back({pairKey(*contacts_[i].a, *contacts_[i].b), i});
    }
    std::sort(contactIndex_.begin(), contactIndex_.end());
}

uint64_t Physics::pairKey(const Collider& a, const Collider& b) {
    uint64_t lo = std::min(a.physicsId_, b.physicsId_);
    uint64_t hi = std::max(a.physicsId_, b.physicsId_);
    return (hi << 32) | lo;
}

bool Physics::overlaps(const Collider& a, const Bounds& aBox, const Collider& b,
                       const Bounds& bBox) {
    if (!aBox.intersects(bBox)) {
        return false;
    }
    auto* sa = dynamic_cast<const SphereCollider*>(&a);
    auto* sb = dynamic_cast<const SphereCollider*>(&b);
    if (sa && sb) {
        float r = sa->worldRadius() + sb->worldRadius();
        return (sa->worldCenter() - sb->worldCenter()).sqrLength() <= r * r;
    }
    return true;
}

void Physics::updateTriggers() {
    ++step_;
    events_.clear();
    const size_t n = colliders_.size();
    bool anyTrigger = false;
    for (const Collider* c : colliders_) {
        if (c->isTrigger && c->activeAndEnabled()) {
            anyTrigger = true;
            break;
        }
    }

    if (anyTrigger) {
        bodyOf_.resize(n);
        boxes_.resize(n);
        for (size_t i = 0; i < n; ++i) {
            bodyOf_[i] = colliders_[i]->attachedBody();
            boxes_[i] = colliders_[i]->worldBounds();
        }
        for (size_t i = 0; i < n; ++i) {
            Collider* t = colliders_[i];
            if (!t->isTrigger || !t->activeAndEnabled()) {
                continue;
            }
            for (size_t j = 0; j < n; ++j) {
                Collider* o = colliders_[j];
                // A trigger-trigger pair is looked at once, from the lower index. Parts of one
                // object or of one body never trigger each other.
                if (j == i || (o->isTrigger && j < i) || !(bodyOf_[i] || bodyOf_[j]) ||
                    bodyOf_[i] == bodyOf_[j] || &o->gameObject() == &t->gameObject() ||
                    !o->activeAndEnabled() ||
                    !layersInteract(t->gameObject().layer(), o->gameObject().layer()) ||
                    !overlaps(*t, boxes_[i], *o, boxes_[j])) {
                    continue;
                }
                uint64_t key = pairKey(*t, *o);
                auto it =
                    std::lower_bound(contactIndex_.begin(), contactIndex_.end(), key,
                                     [](const IndexEntry& e, uint64_t k) { return e.first < k; });
                if (it == contactIndex_.end() || it->first != key) {
                    contactIndex_.insert(it, {key, contacts_.size()});
                    contacts_.push_back({t, o, step_});
                    events_.push_back({EventKind::Enter, t, o, t->lifeToken(), o->lifeToken()});
                } else {
                    Contact& k = contacts_[it->second];
                    k.seenStep = step_;
                    events_.push_back(
                        {EventKind::Stay, k.a, k.b, k.a->lifeToken(), k.b->lifeToken()});
                }
            }
        }
    }

    // Pairs not seen this step have ended.
    bool ended = false;
    for (const Contact& k : contacts_) {
        if (k.seenStep != step_) {
            events_.push_back({EventKind::Exit, k.a, k.b, k.a->lifeToken(), k.b->lifeToken()});
            ended = true;
        }
    }
    if (ended) {
        std::erase_if(contacts_, [this](const Contact& k) { return k.seenStep != step_; });
        reindexContacts();
    }

    // Hooks run last: they may enable, disable, move or destroy anything, including colliders
    // named in later events, which the life tokens catch.
    for (size_t i = 0; i < events_.size(); ++i) {
        dispatch(events_[i]);
    }
    events_.clear();
}

void Physics::dispatch(const Event& e) {
    auto deliver = [&e](Collider& self, Collider& other, const std::shared_ptr<LifeToken>& selfT,
                        const std::shared_ptr<LifeToken>& otherT) {
        GameObject& obj = self.gameObject();
        const auto& comps = obj.components();
        // Hooks may add components to this object, so walk by index and re-check sizes.
        for (size_t i = 0; i < comps.size(); ++i) {
            if (!selfT->alive || !otherT->alive) {
                return;
            }
            Component* c = comps[i].get();
            if (!c->activeAndEnabled()) {
                continue;
            }
            switch (e.kind) {
                case EventKind::Enter:
                    c->onTriggerEnter(other);
                    break;
                case EventKind::Stay:
                    c->onTriggerStay(other);
                    break;
                case EventKind::Exit:
                    c->onTriggerExit(other);
                    break;
            }
        }
    };
    if (e.aToken->alive && e.bToken->alive) {
        deliver(*e.a, *e.b, e.aToken, e.bToken);
    }
    if (e.aToken->alive && e.bToken->alive) {
        deliver(*e.b, *e.a, e.bToken, e.aToken);
    }
}

}  // namespace engine
