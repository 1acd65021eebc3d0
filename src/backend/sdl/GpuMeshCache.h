#pragma once
// Vertex and index buffers for engine meshes, uploaded once per mesh and version and reused
// every frame. Buffers of meshes that died are recycled for new ones, so a steady scene creates
// no GL objects at all.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "backend/sdl/GlApi.h"
#include "engine/render/Mesh.h"

namespace backend {

class GpuMeshCache {
  public:
    // Attribute locations the renderer's shaders bind.
    static constexpr GLuint kPositionAttr = 0;
    static constexpr GLuint kNormalAttr = 1;
    static constexpr GLuint kUvAttr = 2;
    // Per-instance attributes, one set per drawn object, from the renderer's instance buffer:
    // model matrix (4 columns), normal matrix (3 columns), colour, texture rectangle, unlit.
    static constexpr GLuint kModelAttr = 3;
    static constexpr GLuint kNormalMatAttr = 7;
    static constexpr GLuint kColorAttr = 10;
    static constexpr GLuint kUvRectAttr = 11;
    static constexpr GLuint kUnlitAttr = 12;
    static constexpr GLuint kUvShiftAttr = 13;
    static constexpr int kInstanceFloats = 16 + 9 + 4 + 4 + 1 + 4;

    // Points the bound vertex array's instance attributes at `buffer`, from instance `first` on.
    static void bindInstances(GLuint buffer, size_t first);

    struct Range {
        GLsizei first = 0;  // in indices
        GLsizei count = 0;
    };
    struct Entry {
        std::weak_ptr<const engine::Mesh> owner;
        uint64_t version = 0;
        GLuint vao = 0, vbo = 0, ibo = 0;
        std::vector<Range> subMeshes;
        int64_t lastUsedFrame = 0;
    };

    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // The buffers for this mesh (a renderer's mesh or one of its lods), uploading it first if it
    // is new or changed. Null for an empty mesh.
    const Entry* acquire(const std::shared_ptr<const engine::Mesh>& mesh, int64_t frame);
    // Frees entries whose mesh is gone; keeps their GL objects for reuse.
    void collect();
    void clear();

    size_t size() const { return entries_.size(); }
    // How many times mesh data went to the GPU, and how many buffer objects were ever made.
    int64_t uploads() const { return uploads_; }
    int64_t objectsCreated() const { return objectsCreated_; }

  private:
    struct Buffers {
        GLuint vao = 0, vbo = 0, ibo = 0;
    };
    void upload(const engine::Mesh& mesh, Entry& e);
    Buffers takeBuffers();

    std::unordered_map<const engine::Mesh*, Entry> entries_;
    std::vector<Buffers> spare_;
    std::vector<float> vertexScratch_;
    std::vector<uint32_t> indexScratch_;
    int64_t uploads_ = 0;
    int64_t objectsCreated_ = 0;
};

}  // namespace backend
