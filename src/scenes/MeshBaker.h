#pragma once
// Bakes a posed copy of a library mesh: moved, turned and scaled, with its sub-meshes optionally
// reordered, so scene objects can keep a plain rotation while their models sit where the board
// needs them.

#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/render/Mesh.h"

namespace scenes {

struct MeshPose {
    engine::Vec3 offset;
    engine::Quat rotation;
    engine::Vec3 scale{1, 1, 1};
    // New sub-mesh i draws old sub-mesh order[i]; empty keeps the order.
    std::vector<int> order;
};

class MeshBaker {
  public:
    // p' = offset + rotation * (scale * p), applied to the mesh and to each of its lods.
    static engine::MeshPtr bake(const engine::Mesh& source, const MeshPose& pose);
    // The same, followed by a turn and scale that undo a pose the object will be given later,
    // so the model looks as baked once the object is turned and scaled so.
    static engine::MeshPtr bakeUnder(const engine::Mesh& source, const MeshPose& pose,
                                     const engine::Quat& objectRotation,
                                     const engine::Vec3& objectScale);
};

}  // namespace scenes
