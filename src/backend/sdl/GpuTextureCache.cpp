#include "backend/sdl/GpuTextureCache.h"

namespace backend {

GpuTextureCache::~GpuTextureCache() {
    clear();
}

GLuint GpuTextureCache::acquire(const engine::TexturePtr& texture) {
    if (!texture || !texture->applied()) {
        return 0;
    }
    auto it = entries_.find(texture.get());
    if (it != entries_.end() && !it->second.owner.expired() &&
        it->second.version == texture->version()) {
        return it->second.texture;
    }
    onGlThread(thread_, [&] {
        if (it != entries_.end() && it->second.owner.expired()) {
            // A new texture at the address of one that died: same GL texture, fresh pixels.
            it->second.version = 0;
            it->second.owner = texture;
        }
        if (it == entries_.end()) {
            Entry e;
            e.owner = texture;
            glGenTextures(1, &e.texture);
            it = entries_.emplace(texture.get(), e).first;
        }
        Entry& e = it->second;
        if (e.version != texture->version()) {
            upload(*texture, e);
        }
    });
    return it->second.texture;
}

void GpuTextureCache::upload(const engine::Texture& texture, Entry& e) {
    // Pixels are kept bottom row first, which is the way GL reads them.
    scratch_.resize(texture.pixels().size() * 4);
    size_t i = 0;
    for (engine::Color32 c : texture.pixels()) {
        scratch_[i++] = c.r;
        scratch_[i++] = c.g;
        scratch_[i++] = c.b;
        scratch_[i++] = c.a;
    }
    const GLint filter = texture.filter() == engine::TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    uploadRgbaTexture(e.texture, texture.width(), texture.height(), scratch_.data(), filter,
                      texture.mipCount() - 1);
    e.version = texture.version();
    ++uploads_;
}

void GpuTextureCache::collect() {
    // Looked over here first, so the game waits for the render thread only when there is
    // something to delete.
    for (const auto& [texture, e] : entries_) {
        if (e.owner.expired()) {
            onGlThread(thread_, [this] { deleteDead(); });
            return;
        }
    }
}

void GpuTextureCache::deleteDead() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GpuTextureCache::clear() {
    for (auto& [texture, e] : entries_) {
        glDeleteTextures(1, &e.texture);
    }
    entries_.clear();
}

}  // namespace backend
