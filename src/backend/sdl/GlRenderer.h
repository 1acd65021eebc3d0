#pragma once
// Draws the 3D scene: every active mesh renderer with its world matrix and materials, lit by one
// directional light and an ambient term, seen by each active camera in depth order. Meshes stay
// on the GPU between frames (GpuMeshCache); objects sharing a mesh are drawn as instances of one
// call; an object small on screen is drawn with the simplest of its mesh's lods it is small
// enough for; the per-frame lists and the instance buffer are reused, so steady frames neither
// allocate nor create GL objects.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "backend/sdl/GlApi.h"
#include "backend/sdl/GlCommandList.h"
#include "backend/sdl/GlProgram.h"
#include "backend/sdl/GpuMeshCache.h"
#include "backend/sdl/GpuTextureCache.h"
#include "backend/sdl/RenderThread.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"
#include "engine/render/Material.h"

namespace engine {
class Engine;
class Camera;
class MeshRenderer;
}  // namespace engine

namespace backend {

class GlRenderer {
  public:
    // A named texture as the sprite atlas holds it: a GL texture and the sub-rectangle
    // (u, v, width, height) the mesh's 0..1 coordinates map onto.
    struct TextureRef {
        GLuint texture = 0;
        float uvRect[4] = {0, 0, 1, 1};
    };
    using TextureLookup = std::function<bool(const std::string& name, TextureRef& out)>;

    struct Stats {
        int drawCalls = 0;
        int instances = 0;  // sub-meshes drawn, over all draw calls
        int renderers = 0;
        int cameras = 0;
        int triangles = 0;  // over all draw calls and instances
        // Objects drawn per camera with their full mesh (0) or lods[i - 1]; deeper lods count in
        // the last.
        std::array<int, 4> objectsByLevel{};
        int culled = 0;  // objects skipped per camera because they lie outside its view
    };

    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current GL context. False (logged) if the shaders do not build.
    bool init();
    void shutdown();

    // Clears to the main camera's colour (or a dark grey without a camera) and draws the scene
    // into the current framebuffer of width x height pixels.
    void render(engine::Engine& engine, int width, int height);

    // The main camera's matrices of the last render, for passes drawn on top (world labels).
    const engine::Mat4& view() const { return view_; }
    const engine::Mat4& projection() const { return projection_; }
    bool hadCamera() const { return hadCamera_; }

    // Where render() sends its GL calls: a list the render thread replays, or (null) straight
    // to the context current here.
    void setCommands(GlCommandList* list) { gl_ = list ? list : &direct_; }
    // Uploads of new meshes and textures then run on that thread (null: here).
    void setRenderThread(RenderThread* thread) {
        meshes_.setRenderThread(thread);
        runtimeTextures_.setRenderThread(thread);
    }

    void setTextureLookup(TextureLookup lookup) { textures_ = std::move(lookup); }
    // Which way round front faces go, as the procedural models build them; culling is off when
    // they do not agree on one.
    void setCulling(bool cullBackFaces, bool frontFacesClockwise);
    // Direction the light travels (world space) and its strength.
    void setLight(const engine::Vec3& direction, const engine::Color& color, float ambient);

    const Stats& stats() const { return stats_; }
    const GpuMeshCache& meshCache() const { return meshes_; }
    const GpuTextureCache& runtimeTextures() const { return runtimeTextures_; }

  private:
    struct ObjectData {
        const engine::MeshRenderer* renderer;
        const GpuMeshCache::Entry* mesh;
        engine::Mat4 model;
        float normalMatrix[9];
        bool mirrored;
        int layer;
        // Bounding sphere of the world bounds, for picking a level of detail.
        engine::Vec3 centre;
        float radius;
    };
    // The sub-mesh index that stands for all of a mesh's parts at once (Entry::allParts).
    static constexpr int kAllParts = -1;
    // Materials at least this opaque are drawn without blending.
    static constexpr float kOpaque = 0.999f;
    // One sub-mesh of one object, or all its parts; items that share mesh, sub-mesh, texture and
    // winding are drawn together as instances.
    struct DrawItem {
        const GpuMeshCache::Entry* mesh;
        int subMesh;
        GLuint texture;
        bool mirrored;
        int object;  // index into objects_
        const engine::Material* material;
        const engine::Material* material2;  // the second part's, when drawn with all parts
        float uvRect[4];
        float distance;  // to the camera, for drawing see-through items back to front
    };
    struct Batch {
        const GpuMeshCache::Entry* mesh;
        int subMesh;
        GLuint texture;
        bool mirrored;
        size_t first;  // in instances
        GLsizei count;
    };

    void gatherObjects(engine::Engine& engine);
    // Clears colour too when clearColor is given (the first camera), else depth only.
    void drawCamera(const engine::Camera& cam, const engine::Color* clearColor, int height);
    // The buffers to draw an object with under this camera: the simplest lod whose threshold its
    // projected size is under, else its own mesh. `level` says which (0 for its own, i + 1 for
    // lods[i]).
    const GpuMeshCache::Entry* pickLevel(const ObjectData& o, const engine::Mat4& viewProj,
                                         float sizeScale, int& level);
    // The GL texture and atlas rectangle a material samples; left as they are without one.
    void resolveTexture(const engine::Material& m, GLuint& texture, float uvRect[4]);
    void addInstances(const std::vector<DrawItem>& items, std::vector<Batch>& batches);
    void drawBatches(const std::vector<Batch>& batches);
    void applyFrontFace(bool mirrored);
    float keyGain(const engine::Vec3& cameraForward) const;

    GlProgram program_;
    GlCommandList direct_;
    GlCommandList* gl_ = &direct_;
    GpuMeshCache meshes_;
    GpuTextureCache runtimeTextures_;
    TextureLookup textures_;
    GLint uViewProj_ = -1, uLightDir_ = -1, uLightColor_ = -1, uAmbient_ = -1, uEye_ = -1,
          uUseTexture_ = -1, uTexture_ = -1, uKeyGain_ = -1;
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;  // bytes the GL buffer holds

    std::vector<engine::MeshRenderer*> renderers_;
    std::vector<ObjectData> objects_;
    std::vector<engine::Camera*> cameras_;
    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> transparent_;
    std::vector<Batch> opaqueBatches_;
    std::vector<Batch> transparentBatches_;
    std::vector<float> instances_;

    engine::Mat4 view_, projection_;
    bool hadCamera_ = false;
    bool cull_ = true;
    // The model builders wind triangles so cross(b - a, c - a) points out of the solid; in our
    // left-handed world under a projection that keeps x right and y up, that reads clockwise on
    // screen.
    bool frontClockwise_ = true;
    bool mirroredState_ = false;
    engine::Vec3 lightDir_{0.35f, -0.8f, 0.5f};
    engine::Color lightColor_{1.0f, 0.97f, 0.92f, 1.0f};
    float ambient_ = 0.38f;
    engine::Color noCameraClear_{0.1f, 0.1f, 0.12f, 1.0f};
    int64_t frame_ = 0;
    Stats stats_;
};

}  // namespace backend
