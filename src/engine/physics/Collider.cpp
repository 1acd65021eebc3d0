#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

namespace engine {

RigidBody* Collider::attachedBody() const {
    return gameObject().getComponentInParent<RigidBody>();
}

void Collider::onEnable() {
    Engine::get().module<Physics>().addCollider(*this);
}

void Collider::onDisable() {
    // findModule: a shutting-down engine must not grow a module just to unregister from it.
    if (Engine::exists()) {
        if (Physics* p = Engine::get().findModule<Physics>()) {
            p->removeCollider(*this);
        }
    }
}

void Collider::onDestroy() {
    Collider::onDisable();
}

const Mat4& Collider::worldMatrix() const {
    // A change to a transform's own pose or parent marks it itself with the generation then
    // current, which is at least the one taken below once the matrix was made; what moves
    // elsewhere below its ancestors (a sibling piece, a child) leaves the matrix as it is.
    bool kept = worldGeneration_ != 0;
    for (const Transform* t = &transform(); kept && t; t = t->parent()) {
        kept = t->changedSelfIn() < worldGeneration_;
    }
    if (!kept) {
        Transform::nextGeneration();
        worldGeneration_ = Transform::generation();
        world_ = transform().localToWorld();
    }
    return world_;
}

const Mat4& Collider::worldInverse() const {
    const Mat4& world = worldMatrix();
    // Each matrix made takes a generation no other one had.
    if (inverseGeneration_ != worldGeneration_) {
        inverse_ = world.inverse();
        inverseGeneration_ = worldGeneration_;
    }
    return inverse_;
}

Bounds Collider::transformBounds(const Mat4& m, const Bounds& local) {
    // Centre moves as a point; each world half-extent sums the absolute matrix rows against the
    // local extents, which bounds all eight corners at once.
    Vec3 c = m.multiplyPoint3x4(local.center);
    Vec3 e = local.extents;
    Vec3 we;
    for (int row = 0; row < 3; ++row) {
        we[row] = std::fabs(m.get(row, 0)) * std::fabs(e.x) +
                  std::fabs(m.get(row, 1)) * std::fabs(e.y) +
                  std::fabs(m.get(row, 2)) * std::fabs(e.z);
    }
    Bounds b;
    b.center = c;
    b.extents = we;
    return b;
}

Vec3 Collider::normalToWorld(const Mat4& worldToLocal, const Vec3& n) {
    // Normals follow the inverse transpose: component j is column j of worldToLocal dotted with n.
    Vec3 w(
        worldToLocal.get(0, 0) * n.x + worldToLocal.get(1, 0) * n.y + worldToLocal.get(2, 0) * n.z,
        worldToLocal.get(0, 1) * n.x + worldToLocal.get(1, 1) * n.y + worldToLocal.get(2, 1) * n.z,
        worldToLocal.get(0, 2) * n.x + worldToLocal.get(1, 2) * n.y + worldToLocal.get(2, 2) * n.z);
    return w.normalized();
}

}  // namespace engine
