#pragma once
// A collider shaped by a triangle mesh in the object's local space. Ray casts are exact against
// every triangle of every sub-mesh, from either side; overlaps use the mesh's bounds.

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshCollider : public ComponentOf<MeshCollider, Collider> {
  public:
    // Shared with renderers; call recalculateBounds() on it after editing, the ray cast trusts
    // the bounds for its early out.
    MeshPtr sharedMesh;

    bool intersectRay(const Ray& ray, float maxDistance, RayHit& hit) const override;
    Bounds worldBounds() const override;
};

}  // namespace engine
