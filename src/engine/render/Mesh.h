#pragma once
// Triangle mesh data: positions, normals, texture coordinates and one index list per sub-mesh
// (sub-mesh i is drawn with material i). Usable headless for bounds and colliders.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

class Mesh;

// A simpler stand-in for a mesh, drawn when the mesh covers fewer than belowPixels of screen
// height (its bounding sphere's projected diameter). It may be left to be made when it is first
// asked for: a run draws few of a level's models small (a headless one none), and building them
// all up front costs more than the rest of loading the level.
class MeshLod {
  public:
    using Maker = std::function<std::shared_ptr<const Mesh>()>;

    MeshLod(float belowPixels, std::shared_ptr<const Mesh> mesh);
    // `make` runs the first time this lod or any copy of it is asked for its mesh, once, whichever
    // thread asks; if it throws, the next ask tries again.
    static MeshLod deferred(float belowPixels, Maker make);

    float belowPixels = 0;
    // Null when there is no stand-in.
    const std::shared_ptr<const Mesh>& mesh() const;
    // Whether the mesh is there without making it.
    bool made() const;

  private:
    struct State;
    MeshLod(std::shared_ptr<State> state, float belowPixels);

    std::shared_ptr<State> state_;
};

class Mesh {
  public:
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<std::vector<uint32_t>> subMeshes;
    // Simpler versions for small on-screen sizes, most detailed first; each keeps the same
    // sub-mesh layout so the materials still apply. Colliders and bounds use the full mesh.
    std::vector<MeshLod> lods;

    int subMeshCount() const { return static_cast<int>(subMeshes.size()); }
    size_t triangleCount() const;
    // Recomputed by recalculateBounds(); builders call it once they are done.
    const Bounds& bounds() const { return bounds_; }
    void recalculateBounds();
    // Smooth normals from the triangles, for builders that do not make their own.
    void recalculateNormals();
    // Bumped on every change a renderer must re-upload for.
    uint64_t version() const { return version_; }
    void markChanged() { ++version_; }

  private:
    Bounds bounds_;
    uint64_t version_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
