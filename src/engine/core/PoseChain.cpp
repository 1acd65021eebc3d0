#include "engine/core/PoseChain.h"

#include "engine/core/Transform.h"

namespace engine {

size_t PoseChain::take(const Transform& t, std::vector<LocalPose>& store) {
    size_t n = 0;
    for (const Transform* at = &t; at; at = at->parent(), ++n) {
        store.push_back({at->localPosition(), at->localRotation(), at->localScale()});
    }
    return n;
}

// Each of these follows its namesake in Transform step for step: the same products in the
// same order give the same bits.
Mat4 PoseChain::matrixFrom(size_t first) const {
    Mat4 m = poses_[first].matrix();
    for (size_t i = first + 1; i < count_; ++i) {
        m = poses_[i].matrix() * m;
    }
    return m;
}

Vec3 PoseChain::position() const {
    return count_ > 1 ? matrixFrom(1).multiplyPoint3x4(poses_[0].position) : poses_[0].position;
}

Quat PoseChain::rotation() const {
    Quat q = poses_[0].rotation;
    for (size_t i = 1; i < count_; ++i) {
        q = poses_[i].rotation * q;
    }
    return q;
}

Vec3 PoseChain::lossyScale() const {
    Vec3 s = poses_[0].scale;
    for (size_t i = 1; i < count_; ++i) {
        const Vec3& p = poses_[i].scale;
        s = Vec3(s.x * p.x, s.y * p.y, s.z * p.z);
    }
    return s;
}

}  // namespace engine
