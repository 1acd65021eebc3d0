#pragma once
// Draws the UI model on top of the 3D picture: particle effects and world labels and world-space
// canvases depth-tested in the scene, then screen canvases in order (sprites from the atlas,
// nine-sliced panels, partial fills, text). Everything goes through one reused vertex buffer, so
// steady frames make no GL objects.

#include <cstdint>
#include <string_view>
#include <vector>

#include "backend/sdl/GlApi.h"
#include "backend/sdl/GlCommandList.h"
#include "backend/sdl/GlProgram.h"
#include "backend/sdl/RenderThread.h"
#include "backend/sdl/SpriteAtlas.h"
#include "backend/sdl/TextCache.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextAlign.h"
#include "engine/ui/UiDrawItem.h"

namespace engine {
class ParticleEffect;
class Engine;
class SpriteRegistry;
class UiSystem;
class WorldText;
}  // namespace engine

namespace backend {

class UiRenderer {
  public:
    struct Stats {
        int items = 0;              // draw items, labels or particles drawn by the last pass
        int triangles = 0;          // of the last pass
        int drawCalls = 0;          // of the last pass
        int64_t bufferGrowths = 0;  // times the vertex buffer had to be made larger, ever
    };

    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Needs a current GL context: builds the shader, the buffer, the sprite atlas and the text
    // cache. False (logged) when the shader or atlas cannot be made; a missing font only
    // leaves text out.
    bool init();
    void shutdown();

    // After the 3D pass: every running particle effect's particles as soft discs turned to the
    // camera, a particle's size across in world units. Depth-tested against the scene but
    // writing no depth, so overlapping discs never cut each other's clear corners.
    void drawParticles(const engine::Mat4& view, const engine::Mat4& proj);
    // After the 3D pass, depth test on: world labels (WorldText) and world-space canvases, seen
    // through the given camera matrices.
    void drawWorldText(const engine::Mat4& view, const engine::Mat4& proj);
    // Screen canvases over everything else, in sorting and hierarchy order; width x height is
    // the framebuffer in pixels (the engine's screen size).
    void drawCanvases(int width, int height);
    // Draws screen items as they are, for callers with their own list.
    void drawScreenItems(const std::vector<engine::UiDrawItem>& items, int width, int height);

    // Where the passes send their GL calls: a list the render thread replays, or (null) straight
    // to the context current here.
    void setCommands(GlCommandList* list) { gl_ = list ? list : &direct_; }
    // New strings' textures then go up on that thread (null: here).
    void setRenderThread(RenderThread* thread) { text_.setRenderThread(thread); }

    // Adds the atlas's sprites to the registry when they are not there yet (drawing does this
    // for the running engine on its own).
    void registerSprites(engine::SpriteRegistry& registry);

    // The texture and sub-rectangle (u, v, width, height) of a sprite, for textured meshes.
    bool spriteTexture(std::string_view name, GLuint& texture, float uvRect[4]) const;

    SpriteAtlas& atlas() { return atlas_; }
    TextCache& textCache() { return text_; }
    const Stats& stats() const { return stats_; }
    bool ready() const { return program_.valid(); }

  private:
    struct Vertex {
        float x, y, z;
        float u, v;
        uint8_t rgba[4];
    };
    struct Batch {
        GLuint texture;
        GLint first;
        GLsizei count;
    };
    // A point of a piece being cut: position in the element's own space and texture coordinate.
    struct Corner {
        float x, y, u, v;
    };

    void begin();
    void addImage(const engine::UiDrawItem& item);
    void addText(const engine::UiDrawItem& item, bool world);
    // A string in `rect` (element space) at so many element units per texture pixel.
    void addTextBlock(std::string_view text, bool bold, engine::TextAlign align,
                      const engine::Rect& rect, const engine::Mat4& matrix, float unitsX,
                      float unitsY, int rasterPixels, const engine::Color& color, bool snap,
                      bool fitWidth = false);
    void addWorldLabel(const engine::WorldText& label);
    // Cuts a piece by the image's fill and appends what is left.
    void addPiece(const Corner* corners, int count, const engine::UiDrawItem& item,
                  const uint8_t rgba[4]);
    void addPolygon(const Corner* corners, int count, const engine::Mat4& matrix,
                    const uint8_t rgba[4], GLuint texture);
    void flush(const engine::Mat4& matrix);
    void flushBlended(const engine::Mat4& matrix);
    void ensureSprites();
    // The UI to draw in a pass, with the sprites ready; null when there is nothing to draw with.
    engine::UiSystem* passUi();

    GlProgram program_;
    GlCommandList direct_;
    GlCommandList* gl_ = &direct_;
    GLint uMatrix_ = -1, uTexture_ = -1;
    GLuint vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;  // bytes the GL buffer holds

    SpriteAtlas atlas_;
    TextCache text_;

    // The camera and viewport height of the world pass, for sizing text on screen.
    engine::Mat4 passViewProj_;
    float passProjY_ = 1.0f;
    float passViewportH_ = 0.0f;

    const std::vector<engine::UiDrawItem>& frameItems(engine::UiSystem& ui);
    std::vector<engine::UiDrawItem> items_;
    // The world and screen passes of one frame share one draw list.
    const engine::Engine* itemsEngine_ = nullptr;
    int64_t itemsFrame_ = -1;
    std::vector<const engine::WorldText*> labels_;
    std::vector<engine::ParticleEffect*> effects_;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    Stats stats_;
};

}  // namespace backend
