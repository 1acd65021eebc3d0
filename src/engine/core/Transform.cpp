/*
 * Derives world poses from local ones by walking up the parent chain, and edits the hierarchy.
 * World setters convert into the parent's space and go through the local setters, which take a new
 * number from a shared move counter and mark the ancestors changed. Cached matrices are checked
 * against those numbers when read, so a move never has to visit its descendants. Reparenting
 * detaches first, then joins the new parent's children or a scene's roots.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

const std::shared_ptr<LifeToken>& Transform::lifeToken() const {
    return owner_->lifeToken();
}

bool Transform::worldHolds() const {
    if (worldAt_ == 0) {
        return false;
    }
    // A matrix stamped 7 fails once this transform or an ancestor moves and takes number 8; moves
    // elsewhere leave it valid.
    for (const Transform* t = this; t; t = t->parent_) {
        if (t->moved_ > worldAt_) {
            return false;
        }
    }
    return true;
}

// Worked out from the transform up, as ever, so a kept matrix is the one a new one would be.
Mat4 Transform::localToWorld() const {
    if (!worldHolds()) {
        Mat4 m = localMatrix();
        for (const Transform* p = parent_; p; p = p->parent_) {
            m = p->localMatrix() * m;
        }
        world_ = m;
        // Stamped with the global counter, not this transform's own number, so the stamp also
        // covers the latest move of every ancestor.
        worldAt_ = moves_;
        inverseKnown_ = false;
    }
    return world_;
}

Mat4 Transform::worldToLocal() const {
    if (!worldHolds() || !inverseKnown_) {
        // localToWorld() may rebuild the matrix and clear inverseKnown_, so the flag is set only
        // afterwards.
        worldInverse_ = localToWorld().inverse();
        inverseKnown_ = true;
    }
    return worldInverse_;
}

Vec3 Transform::position() const {
    // Goes through the parent's matrix only, so this transform's own rotation and scale play no
    // part.
    return parent_ ? parent_->localToWorld().multiplyPoint3x4(localPosition_) : localPosition_;
}

void Transform::setPosition(const Vec3& p) {
    setLocalPosition(parent_ ? parent_->worldToLocal().multiplyPoint3x4(p) : p);
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_) {
        q = p->localRotation_ * q;
    }
    return q;
}

void Transform::setRotation(const Quat& q) {
    setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}

// Every ancestor of a transform marked in this generation is marked too, so the walk stops at
// the first one that is.
void Transform::markChain() {
    for (Transform* t = this; t && t->changed_ != generation_; t = t->parent_) {
        t->changed_ = generation_;
    }
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) {
        s = Vec3(s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z);
    }
    return s;
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

void Transform::lookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    Vec3 d = worldTarget - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation is left
    // alone.
    if (dot(d, d) > 1e-12f) {
        setRotation(Quat::lookRotation(d, worldUp));
    }
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

int Transform::siblingIndex() const {
    if (!parent_) {
        Scene* s = owner_->scene_;
        if (!s) {
            return 0;
        }
        auto it = std::find(s->roots_.begin(), s->roots_.end(), owner_);
        return it == s->roots_.end() ? 0 : static_cast<int>(it - s->roots_.begin());
    }
    const auto& list = parent_->children_;
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<int>(it - list.begin());
}

void Transform::setSiblingIndex(int index) {
    auto move = [index](auto& list, auto item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) {
            return;
        }
        list.erase(it);
        // The index counts positions after removal: moving A to 2 in [A, B, C] gives [B, C, A],
        // and larger values also land last.
        int i = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + i, item);
    };
    if (parent_) {
        move(parent_->children_, this);
        parent_->markChanged();
    } else if (owner_->scene_) {
        move(owner_->scene_->roots_, owner_);
    }
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) {
        t = t->parent_;
    }
    return t;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    // For "a/b" the first pass matches child a and leaves "b". An empty path returns this
    // transform, and a missing name ends the walk with null.
    while (!path.empty() && t) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_) {
            if (c->owner_->name() == part) {
                next = c;
                break;
            }
        }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

void Transform::detachFromParent() {
    if (parent_) {
        // Must run while parent_ is still set; movedNow() below then marks this transform alone.
        parent_->markChanged();
        auto& list = parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        parent_ = nullptr;
        movedNow();
    } else if (Engine::exists()) {
        Engine::get().removeRoot(owner_);
    }
}

void Transform::setParent(Transform* newParent, bool keepWorldPose) {
    if (newParent == parent_) {
        return;
    }
    // isChildOf() starts at the transform itself, so parenting to itself is refused here too.
    if (newParent && newParent->isChildOf(*this)) {
        Log::error("Cannot parent '{}' under its own descendant '{}'", owner_->name(),
                   newParent->owner_->name());
        return;
    }
    // The world pose depends on the old parent, so it is read before detaching.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    Scene* oldScene = owner_->scene();
    detachFromParent();
    parent_ = newParent;
    // Detaching a root takes no move number, so this one is what outdates the cached matrices here
    // and below.
    movedNow();
    if (newParent) {
        newParent->children_.push_back(this);
        ++childrenAdded_;
        owner_->scene_ = nullptr;
        // Its new ancestors may not carry this generation's mark that it may carry already.
        newParent->markChanged();
    } else {
        Engine& e = Engine::get();
        e.addRoot(oldScene ? *oldScene : e.activeScene(), owner_);
    }
    if (keepWorldPose) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3(1, 1, 1);
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        // World scale 6 under a parent scale of 2 gives local 3; on an axis where the parent's
        // scale is 0, the world value is used as it is.
        setLocalScale(Vec3(safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)));
    }
    markChanged();
    owner_->refreshActive(newParent ? newParent->owner_->activeInHierarchy() : true);
}

}  // namespace engine
