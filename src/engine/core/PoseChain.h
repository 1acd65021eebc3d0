#pragma once
// A transform's local pose and those of its ancestors, as they stood when taken. World values
// read back from it go through the same arithmetic Transform uses, so a pose worked out from
// them later is bit for bit the one the transform gave at the time.

#include <cstddef>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

class Transform;

struct LocalPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    Mat4 matrix() const { return Mat4::trs(position, rotation, scale); }
};

class PoseChain {
  public:
    // Appends t's local pose, then each ancestor's up to its root, to store (many chains share
    // one store); returns how many were appended.
    static size_t take(const Transform& t, std::vector<LocalPose>& store);

    // The chain of `count` poses at `poses`, the transform's own first.
    PoseChain(const LocalPose* poses, size_t count) : poses_(poses), count_(count) {}

    Mat4 localToWorld() const { return matrixFrom(0); }
    Mat4 worldToLocal() const { return localToWorld().inverse(); }
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;

  private:
    // The world matrix of the chain's member `first` (0 being the transform itself).
    Mat4 matrixFrom(size_t first) const;

    const LocalPose* poses_;
    size_t count_;
};

}  // namespace engine
