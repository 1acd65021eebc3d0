#pragma once
// Position, rotation and scale of a GameObject, relative to its parent, with ordered children.
// World values are derived through the parent chain on demand.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SmallBlocks.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

class GameObject;

class Transform {
  public:
    // A transform's children in order. Their storage comes from the small-block store: a level
    // makes and drops a few hundred of these lists with every load.
    using ChildList = std::vector<Transform*, BlockAllocator<Transform*>>;

    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }
    const std::shared_ptr<LifeToken>& lifeToken() const;

    // Local pose. Setting the same bits again is no change.
    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p) { put(localPosition_, p); }
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q) { put(localRotation_, q); }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(const Vec3& e) { setLocalRotation(Quat::fromEuler(e)); }
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s) { put(localScale_, s); }

    // World pose.
    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vec3& e) { setRotation(Quat::fromEuler(e)); }
    // Approximate world scale (exact without skew).
    Vec3 lossyScale() const;
    void setPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    Mat4 localMatrix() const { return Mat4::trs(localPosition_, localRotation_, localScale_); }
    // Kept from one call to the next while neither this transform nor any above it moves or
    // changes parent, as many callers ask every frame.
    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 transformPoint(const Vec3& p) const { return localToWorld().multiplyPoint3x4(p); }
    Vec3 inverseTransformPoint(const Vec3& p) const { return worldToLocal().multiplyPoint3x4(p); }
    // Rotation only: unaffected by scale and position.
    Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(const Vec3& d) const { return rotation().inverse() * d; }
    // Rotation and scale, no position.
    Vec3 transformVector(const Vec3& v) const { return localToWorld().multiplyVector(v); }

    void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }
    void rotateLocal(const Vec3& euler) {
        setLocalRotation(localRotation_ * Quat::fromEuler(euler));
    }
    void lookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // keepWorldPose: the object stays where it is in the world; otherwise its local pose is kept.
    void setParent(Transform* newParent, bool keepWorldPose = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    const ChildList& children() const { return children_; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    Transform* root();
    bool isChildOf(const Transform& ancestor) const;
    // Direct child by name, or a path of names separated by '/'.
    Transform* find(std::string_view path) const;

    // Change marks, for layouts that redo only what changed. A change to a transform's pose,
    // children, object activation or components marks it and its ancestors with the current
    // change generation; a layout built while generation g was current is up to date while its
    // root's mark is below g + 1 (see nextGeneration). changedIn covers the transform and
    // everything below it; changedSelfIn only the transform itself, so a layout can walk down
    // to what changed and redo nothing on the way.
    std::uint32_t changedIn() const { return changed_; }
    std::uint32_t changedSelfIn() const { return selfChanged_; }
    void markChanged() {
        selfChanged_ = generation_;
        lastMarked_ = generation_;
        if (changed_ != generation_) {
            markChain();
        }
    }
    static std::uint32_t generation() { return generation_; }
    // The generation of the latest mark on any transform: a cache made in a later generation
    // holds for every chain while this stays below it, with no chain to walk.
    static std::uint32_t lastMarkedIn() { return lastMarked_; }
    // Ends the current generation: marks made from now on are newer than any layout built so far.
    static void nextGeneration() { ++generation_; }

  private:
    friend class GameObject;
    friend class Engine;
    void detachFromParent();
    void markChain();
    template <class T>
    void put(T& field, const T& value) {
        if (std::memcmp(&field, &value, sizeof(T)) != 0) {
            field = value;
            movedNow();
        }
    }
    // Its local pose or its parent changed.
    void movedNow() {
        markChanged();
        moved_ = ++moves_;
    }
    bool worldHolds() const;

    static inline std::uint32_t generation_ = 1;
    static inline std::uint32_t lastMarked_ = 0;
    // Counts every child a transform gains, so a destruction can tell that its hooks added none.
    static inline std::uint64_t childrenAdded_ = 0;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    ChildList children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_ = Quat::identity();
    Vec3 localScale_{1, 1, 1};
    std::uint32_t changed_ = 0;
    std::uint32_t selfChanged_ = 0;

    // Every move anywhere takes the next number; a world matrix worked out after the last move
    // of every transform on its chain still holds.
    static inline std::uint64_t moves_ = 1;
    std::uint64_t moved_ = 0;
    mutable std::uint64_t worldAt_ = 0;  // 0: not worked out
    mutable bool inverseKnown_ = false;
    mutable Mat4 world_;
    mutable Mat4 worldInverse_;
};

}  // namespace engine
