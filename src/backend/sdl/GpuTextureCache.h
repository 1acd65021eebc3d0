#pragma once
// GL textures for textures made at run time, uploaded once per texture and applied version and
// reused every frame; a texture that died gives its GL texture back at the next collect().

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "backend/sdl/GlApi.h"
#include "backend/sdl/RenderThread.h"
#include "engine/render/Texture.h"

namespace backend {

class GpuTextureCache {
  public:
    GpuTextureCache() = default;
    ~GpuTextureCache();
    GpuTextureCache(const GpuTextureCache&) = delete;
    GpuTextureCache& operator=(const GpuTextureCache&) = delete;

    // The GL texture for this texture, uploading its applied pixels first if they are new. 0 for
    // a texture never applied: it has nothing to show yet.
    GLuint acquire(const engine::TexturePtr& texture);
    // Uploads and deletes then go through the render thread that owns the context (none: the
    // caller's).
    void setRenderThread(RenderThread* thread) { thread_ = thread; }
    // Deletes the GL textures of textures that are gone.
    void collect();
    void clear();

    size_t size() const { return entries_.size(); }
    // How many times pixels went to the GPU.
    int64_t uploads() const { return uploads_; }

  private:
    struct Entry {
        std::weak_ptr<const engine::Texture> owner;
        uint64_t version = 0;
        GLuint texture = 0;
    };
    void upload(const engine::Texture& texture, Entry& e);
    void deleteDead();

    RenderThread* thread_ = nullptr;
    std::unordered_map<const engine::Texture*, Entry> entries_;
    std::vector<uint8_t> scratch_;
    int64_t uploads_ = 0;
};

}  // namespace backend
