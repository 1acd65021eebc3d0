#pragma once
// Draws its object's mesh with its world matrix; sub-mesh i uses materials[i] (the last
// material serves sub-meshes beyond the list).

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mat4.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public ComponentOf<MeshRenderer> {
  public:
    MeshPtr mesh;
    std::vector<Material> materials;
    bool castShadows = false;

    Material& material(int index = 0);
    // Bounds of the mesh in world space (the transformed local box).
    Bounds worldBounds() const;
    // The eight corners of the mesh's local box in world space (turned with the object, so
    // tighter than worldBounds() for a turned object); all at the position without a mesh.
    void worldCorners(Vec3 (&out)[8]) const;
    // The same for a mesh box under a given world matrix, so a pose kept aside gives the box the
    // renderer would have given.
    static void cornersIn(const Bounds& meshBox, const Mat4& toWorld, Vec3 (&out)[8]);
    static Bounds boundsIn(const Bounds& meshBox, const Mat4& toWorld);
};

}  // namespace engine
