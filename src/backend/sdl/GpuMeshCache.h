#pragma once
// Vertex and index buffers for engine meshes, uploaded once per mesh and version and reused
// every frame. Buffers of meshes that died are recycled for new ones, so a steady scene creates
// no GL objects at all.

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "backend/sdl/GlApi.h"
#include "backend/sdl/GlCommandList.h"
#include "backend/sdl/RenderThread.h"
#include "engine/render/Mesh.h"

namespace backend {

class GpuMeshCache {
  public:
    // Attribute locations the renderer's shaders bind.
    static constexpr GLuint kPositionAttr = 0;
    static constexpr GLuint kNormalAttr = 1;
    static constexpr GLuint kUvAttr = 2;
    // Which sub-mesh a vertex belongs to (0 or 1), so one draw can colour two parts.
    static constexpr GLuint kPartAttr = 13;
    // Position, normal, texture coordinate, part.
    static constexpr int kVertexFloats = 3 + 3 + 2 + 1;
    // Per-instance attributes, one set per drawn object, from the renderer's instance buffer:
    // model matrix (4 columns), normal matrix (3 columns), colour, texture rectangle, unlit, and
    // the colour of the second part when both parts are drawn at once.
    static constexpr GLuint kModelAttr = 3;
    static constexpr GLuint kNormalMatAttr = 7;
    static constexpr GLuint kColorAttr = 10;
    static constexpr GLuint kUvRectAttr = 11;
    static constexpr GLuint kUnlitAttr = 12;
    static constexpr GLuint kColor2Attr = 14;
    static constexpr GLuint kUvShiftAttr = 15;
    static constexpr int kInstanceFloats = 16 + 9 + 4 + 4 + 1 + 4 + 4;
    // Parts one draw can colour.
    static constexpr size_t kMaxParts = 2;

    // Points the bound vertex array's instance attributes at `buffer`, from instance `first` on.
    static void bindInstances(GlCommandList& gl, GLuint buffer, size_t first);

    struct Range {
        GLsizei first = 0;  // in indices
        GLsizei count = 0;
    };
    struct Entry {
        std::weak_ptr<const engine::Mesh> owner;
        uint64_t version = 0;
        GLuint vao = 0, vbo = 0, ibo = 0;
        std::vector<Range> subMeshes;
        // Every sub-mesh at once, when there are at most kMaxParts of them, their indices lie
        // end to end and no vertex serves two of them: a software rasteriser pays for each
        // instance of each draw, so an object's parts are best drawn in one.
        std::optional<Range> allParts;
        int64_t lastUsedFrame = 0;
    };

    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // The buffers for this mesh (a renderer's mesh or one of its lods), uploading it first if it
    // is new or changed. Null for an empty mesh.
    const Entry* acquire(const std::shared_ptr<const engine::Mesh>& mesh, int64_t frame);
    // Uploads then go through the render thread that owns the context (none: the caller's).
    void setRenderThread(RenderThread* thread) { thread_ = thread; }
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

    RenderThread* thread_ = nullptr;
    std::unordered_map<const engine::Mesh*, Entry> entries_;
    std::vector<Buffers> spare_;
    std::vector<float> vertexScratch_;
    std::vector<uint32_t> indexScratch_;
    int64_t uploads_ = 0;
    int64_t objectsCreated_ = 0;
};

}  // namespace backend
