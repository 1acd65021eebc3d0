/*
 * Turns particles, images and text into textured triangles on the CPU and sends them to OpenGL in
 * one vertex buffer per pass. init() must succeed first, since the public draw calls return early
 * until ready() is true. A pass calls begin(), appends vertices and batches through the add
 * functions, then hands over to flushBlended(), which sets blending and lets flush() upload and
 * draw. Positions are already in world or screen space when appended, so one matrix serves a whole
 * pass. The passes share vertices_, batches_ and stats_, so one must be finished before the next
 * begins.
 */
#include "backend/sdl/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WorldText.h"

namespace backend {

using engine::Mat4;
using engine::Rect;
using engine::UiDrawItem;
using engine::Vec2;
using engine::Vec3;

namespace {

// The locations 0, 1 and 2 have to match the attribute pointers set in init(); nothing looks them
// up by name.
const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// Textures and vertex colours are both premultiplied, so a plain product tints and fades.
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// The buffer's starting size, which flush() enlarges on demand. A Vertex takes 24 bytes, so this
// holds 2730 vertices, or 455 quads of six.
constexpr size_t kMinBufferBytes = 64 * 1024;
// The soft disc every particle is drawn with.
constexpr const char* kParticleSprite = "circle";
// One straight cut adds at most one corner to a convex piece, so a quad cut twice has six at most,
// well within this.
constexpr int kMaxCorners = 16;
// Raster sizes for text in the scene, picked from its size on screen; few sizes, so a camera
// move does not rasterise a label again every frame.
constexpr int kRasterSizes[] = {12, 16, 24, 32, 48, 64, 96, 128, 192, 256};

// Multiplies colour by alpha first and clamps afterwards, so a bright component survives under a
// low alpha: red 2 at alpha 0.25 gives 0.5, stored as 128. The blend function in flushBlended()
// relies on this form.
void premultiplied(const engine::Color& c, uint8_t out[4]) {
    float a = std::clamp(c.a, 0.0f, 1.0f);
    auto byte = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    out[0] = byte(c.r * a);
    out[1] = byte(c.g * a);
    out[2] = byte(c.b * a);
    out[3] = byte(a);
}

// For columns 0 to 2 this is the scale the matrix gives that axis, whatever its rotation.
float columnLength(const Mat4& m, int col) {
    return m.column(col).xyz().length();
}

// Picks the smallest listed size that is not below the wanted one, so text is normally shrunk
// rather than enlarged: 33.5 gives 48. Above 256 the last size is used and stretched.
int rasterFor(float pixelsOnScreen) {
    for (int s : kRasterSizes) {
        if (s >= pixelsOnScreen) {
            return s;
        }
    }
    return kRasterSizes[std::size(kRasterSizes) - 1];
}

// Line height on screen, in pixels, of `height` local units at a point of a label.
// projY is the projection's vertical scale (row 1, column 1).
float projectedPixels(const Mat4& viewProj, float projY, const Mat4& model, float height,
                      float viewportH) {
    // Only the label's origin is projected, so one size stands for the whole block even when it is
    // seen at a slant.
    engine::Vec4 clip = viewProj * engine::Vec4(model.translation(), 1.0f);
    float worldHeight = height * columnLength(model, 1);
    // The absolute value covers points behind the camera, and the floor keeps the division finite
    // at the camera plane.
    float w = std::max(std::fabs(clip.w), 1e-4f);
    // Clip space is two units high, hence half the viewport. One unit of height with projY 1.732,
    // 1080 pixels and w 10 gives about 93.5, for which rasterFor() picks 96.
    return worldHeight * std::fabs(projY) * viewportH * 0.5f / w;
}

// The alignment value is row times three plus column, as addTextBlock() also reads it, so the
// remainder is the column: 5 gives 2, right.
TextCache::LineAlign lineAlign(engine::TextAlign a) {
    switch (static_cast<int>(a) % 3) {
        case 0:
            return TextCache::LineAlign::Left;
        case 2:
            return TextCache::LineAlign::Right;
        default:
            return TextCache::LineAlign::Center;
    }
}

// GL takes offsets into the bound buffer as pointers.
const void* bufferOffset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

// Keeps the part of a convex polygon where keep(corner) >= 0 (Sutherland-Hodgman against one
// line); corners carry their texture coordinates along. Returns the new corner count.
template <typename C, typename F>
int clipPolygon(const C* in, int n, C* out, int capacity, F keep) {
    // Walks the edges in order, so the result keeps the winding and stays convex, which the fan in
    // addPolygon() needs. The input and output arrays must be different. Corners beyond the
    // capacity are dropped.
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const C& a = in[i];
        const C& b = in[(i + 1) % n];
        float fa = keep(a), fb = keep(b);
        if (fa >= 0.0f && m < capacity) {
            out[m++] = a;
        }
        // The edge crosses the line, so fa and fb differ and the division is sound. With keep
        // values 4 and -6, t is 0.4, and a corner is added four tenths of the way from a to b.
        if ((fa >= 0.0f) != (fb >= 0.0f) && m < capacity) {
            float t = fa / (fa - fb);
            out[m++] = C{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t,
                         a.v + (b.v - a.v) * t};
        }
    }
    return m;
}

}  // namespace

// Deletes GL objects that are still held, so the context must still be current when the renderer
// is destroyed.
UiRenderer::~UiRenderer() {
    shutdown();
}

// Sets up buffers with direct GL calls rather than through gl_, so the context has to be current
// on the calling thread. A repeated call on a ready renderer changes nothing.
bool UiRenderer::init() {
    if (ready()) {
        return true;
    }
    if (!program_.build("ui", kVertex, kFragment)) {
        return false;
    }
    uMatrix_ = program_.uniform("uMatrix");
    uTexture_ = program_.uniform("uTexture");
    if (!atlas_.upload()) {
        // ready() looks at the program alone. Left valid here, it would let passes run without an
        // atlas or a buffer.
        program_.destroy();
        return false;
    }
    // Without SDL2_ttf or the font, text is left out (logged there) and the rest still draws.
    text_.init();

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    capacity_ = kMinBufferBytes;
    // Reserves space without contents; flush() supplies the data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, bufferOffset(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, bufferOffset(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // GL_TRUE maps the bytes 0 to 255 onto 0 to 1 for the shader; without it a colour would arrive
    // as values up to 255.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          bufferOffset(offsetof(Vertex, rgba)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    vertices_.reserve(4096);
    batches_.reserve(64);
    // The renderer may be set up before the engine exists; passUi() then registers the sprites on
    // a later pass.
    if (engine::Engine::exists()) {
        ensureSprites();
    }
    return true;
}

// The ids go back to zero, so a second call, such as the destructor's after an explicit one, skips
// the buffer and array deletes. The zero capacity matches the deleted store.
void UiRenderer::shutdown() {
    text_.shutdown();
    atlas_.release();
    if (vbo_) {
        glDeleteBuffers(1, &vbo_);
        vbo_ = 0;
    }
    if (vao_) {
        glDeleteVertexArrays(1, &vao_);
        vao_ = 0;
    }
    capacity_ = 0;
    program_.destroy();
}

// The atlas is built first because its names and sizes come from that step. Entries already in the
// registry win, so a sprite registered elsewhere under the same name keeps its own size and
// border.
void UiRenderer::registerSprites(engine::SpriteRegistry& registry) {
    atlas_.build();
    for (const std::string& name : atlas_.names()) {
        if (!registry.contains(name)) {
            const SpriteAtlas::Image* img = atlas_.image(name);
            engine::SpriteInfo info;
            info.size = Vec2(static_cast<float>(img->width), static_cast<float>(img->height));
            info.border = img->border;
            registry.add(name, info);
        }
    }
}

// The white sprite stands as the marker for the whole set: if it is registered, the others are
// taken to be there too. The test runs per pass, so an engine with a fresh registry is filled as
// well.
void UiRenderer::ensureSprites() {
    auto& registry = engine::Engine::get().module<engine::SpriteRegistry>();
    if (!registry.contains(SpriteAtlas::kWhite)) {
        registerSprites(registry);
    }
}

// On failure both outputs stay untouched, so callers must check the result before using them.
bool UiRenderer::spriteTexture(std::string_view name, GLuint& texture, float uvRect[4]) const {
    SpriteAtlas::Region r;
    if (!atlas_.texture() || !atlas_.region(name, r)) {
        return false;
    }
    texture = atlas_.texture();
    uvRect[0] = r.u;
    uvRect[1] = r.v;
    uvRect[2] = r.width;
    uvRect[3] = r.height;
    return true;
}

// Clearing the vectors keeps their memory for the next pass. bufferGrowths is left alone because
// it counts over the renderer's whole life.
void UiRenderer::begin() {
    vertices_.clear();
    batches_.clear();
    stats_.items = 0;
    stats_.triangles = 0;
    stats_.drawCalls = 0;
}

void UiRenderer::drawParticles(const Mat4& view, const Mat4& proj) {
    if (!ready() || !engine::Engine::exists()) {
        return;
    }
    // Runs before the early returns below, so a pass without particles reports zeros instead of
    // the previous pass's figures.
    begin();
    effects_.clear();
    engine::Engine::get().findAll<engine::ParticleEffect>(effects_);
    if (effects_.empty()) {
        return;
    }
    SpriteAtlas::Region reg;
    if (!atlas_.region(kParticleSprite, reg)) {
        reg = atlas_.whiteSpot();
    }
    // The camera's right and up in the world: the view's inverse carries them in its first
    // columns, whatever the camera's scale.
    const Mat4 cameraToWorld = view.inverse();
    Vec3 right = cameraToWorld.column(0).xyz();
    Vec3 up = cameraToWorld.column(1).xyz();
    // A degenerate view matrix gives no usable direction, and normalising a near-zero vector would
    // spread bad values into the vertices.
    if (right.sqrLength() < 1e-12f || up.sqrLength() < 1e-12f) {
        return;
    }
    right = engine::normalized(right);
    up = engine::normalized(up);
    const float u0 = reg.u, u1 = reg.u + reg.width, v0 = reg.v, v1 = reg.v + reg.height;
    const GLuint tex = atlas_.texture();
    const auto first = static_cast<GLint>(vertices_.size());
    for (const engine::ParticleEffect* effect : effects_) {
        for (const engine::ParticleEffect::Particle& p : effect->particles()) {
            // Written as negated comparisons so that NaN sizes and alphas are skipped along with
            // zero and negative ones.
            if (!(p.size > 0.0f) || !(p.color.a > 0.0f)) {
                continue;
            }
            uint8_t c[4];
            premultiplied(p.color, c);
            // Half the size goes each way from the centre, so a particle of size 2 reaches one
            // unit to either side and is two units across.
            const Vec3 r = right * (p.size * 0.5f), t = up * (p.size * 0.5f);
            const Vec3 a = p.position - r - t, b = p.position + r - t;
            const Vec3 d = p.position + r + t, e = p.position - r + t;
            auto emit = [&](const Vec3& q, float u, float v) {
                vertices_.push_back({q.x, q.y, q.z, u, v, {c[0], c[1], c[2], c[3]}});
            };
            // Two triangles, a-b-d and a-d-e, share the diagonal from lower left to upper right.
            emit(a, u0, v0);
            emit(b, u1, v0);
            emit(d, u1, v1);
            emit(a, u0, v0);
            emit(d, u1, v1);
            emit(e, u0, v1);
            ++stats_.items;
            stats_.triangles += 2;
        }
    }
    if (vertices_.empty()) {
        return;
    }
    // The particles share the atlas texture, so one draw call covers the lot.
    batches_.push_back({tex, first, static_cast<GLsizei>(vertices_.size()) - first});
    gl_->enable(GL_DEPTH_TEST);
    gl_->depthFunc(GL_LEQUAL);
    // The corners are already in world space, so only the camera's matrices remain to be applied.
    flushBlended(proj * view);
}

// Registers sprites before the caller collects its draw list, so the registry is filled by then.
// The result is null when the engine has no UI module.
engine::UiSystem* UiRenderer::passUi() {
    if (!ready() || !engine::Engine::exists()) {
        return nullptr;
    }
    ensureSprites();
    return engine::Engine::get().findModule<engine::UiSystem>();
}

void UiRenderer::drawWorldText(const Mat4& view, const Mat4& proj) {
    engine::UiSystem* ui = passUi();
    if (!ui) {
        return;
    }
    begin();
    // These three values must be set before any text is added, because addText() and
    // addWorldLabel() size their raster from them.
    passViewProj_ = proj * view;
    passProjY_ = proj.get(1, 1);
    GLint viewport[4] = {0, 0, 0, 0};
    gl_->currentViewport(viewport);
    passViewportH_ = static_cast<float>(viewport[3]);
    for (const UiDrawItem& item : frameItems(*ui)) {
        if (!item.worldSpace) {
            continue;
        }
        ++stats_.items;
        if (item.kind == UiDrawItem::Kind::Image) {
            addImage(item);
        } else {
            addText(item, true);
        }
    }
    ui->collectWorldTexts(labels_);
    for (const engine::WorldText* label : labels_) {
        ++stats_.items;
        addWorldLabel(*label);
    }
    if (vertices_.empty()) {
        return;
    }
    gl_->enable(GL_DEPTH_TEST);
    gl_->depthFunc(GL_LEQUAL);
    // Labels usually lie on a surface; pull them forward so the surface does not hide them.
    gl_->enable(GL_POLYGON_OFFSET_FILL);
    gl_->polygonOffset(-1.0f, -4.0f);
    flushBlended(passViewProj_);
    // Switched off again so that later filled geometry is not pulled forward too.
    gl_->disable(GL_POLYGON_OFFSET_FILL);
}

void UiRenderer::drawCanvases(int width, int height) {
    engine::UiSystem* ui = passUi();
    if (!ui) {
        return;
    }
    drawScreenItems(frameItems(*ui), width, height);
}

// Collects once per engine and frame number, then returns the stored list. The engine's address is
// part of the key because another engine could be at the same frame number. UI changes made after
// the first pass of a frame show up in the next one. The reference points at a member that the
// next collection refills.
const std::vector<UiDrawItem>& UiRenderer::frameItems(engine::UiSystem& ui) {
    engine::Engine& engine = engine::Engine::get();
    const int64_t frame = engine.timeState().frameCount;
    if (itemsEngine_ != &engine || itemsFrame_ != frame) {
        ui.collectDrawList(items_);
        itemsEngine_ = &engine;
        itemsFrame_ = frame;
    }
    return items_;
}

void UiRenderer::drawScreenItems(const std::vector<UiDrawItem>& items, int width, int height) {
    if (!ready() || width <= 0 || height <= 0) {
        return;
    }
    begin();
    for (const UiDrawItem& item : items) {
        if (item.worldSpace) {
            continue;
        }
        ++stats_.items;
        if (item.kind == UiDrawItem::Kind::Image) {
            addImage(item);
        } else {
            addText(item, false);
        }
    }
    if (vertices_.empty()) {
        return;
    }
    // Screen pixels (origin bottom-left, y up) to clip space.
    Mat4 pixels;
    // With the -1 offsets below, a width of 1920 sends x 0 to -1, 960 to 0 and 1920 to 1.
    pixels.set(0, 0, 2.0f / static_cast<float>(width));
    pixels.set(1, 1, 2.0f / static_cast<float>(height));
    pixels.set(0, 3, -1.0f);
    pixels.set(1, 3, -1.0f);
    // Overlay elements placed at a world point's screen projection carry its depth in z; the
    // overlay has no depth, so flatten it rather than let the clip planes drop them.
    pixels.set(2, 2, 0.0f);
    gl_->viewport(0, 0, width, height);
    gl_->disable(GL_DEPTH_TEST);
    // A scissor box left on by earlier drawing would crop the overlay.
    gl_->disable(GL_SCISSOR_TEST);
    flushBlended(pixels);
}

// Every pass blends premultiplied colour over the picture without writing depth, so
// overlapping translucent quads never cut each other out.
void UiRenderer::flushBlended(const Mat4& transform) {
    gl_->depthMask(GL_FALSE);
    // Elements that are mirrored or seen from behind have reversed winding and would vanish with
    // culling on.
    gl_->disable(GL_CULL_FACE);
    gl_->enable(GL_BLEND);
    // The source factor is one because alpha is already multiplied in; GL_SRC_ALPHA would apply it
    // twice and darken translucent edges.
    gl_->blendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    flush(transform);
    // Depth writes come back on because the mask also governs clearing: a later depth clear would
    // otherwise have no effect.
    gl_->depthMask(GL_TRUE);
    gl_->disable(GL_BLEND);
}

void UiRenderer::addImage(const UiDrawItem& item) {
    const Rect& r = item.localRect;
    const float x0 = r.xMin(), x1 = r.xMax(), y0 = r.yMin(), y1 = r.yMax();
    const float w = x1 - x0, h = y1 - y0;
    if (!(w > 0.0f) || !(h > 0.0f)) {
        return;
    }
    SpriteAtlas::Region reg;
    // Without sprite info, or with a name the atlas does not know, the item becomes a plain
    // rectangle in its own colour.
    const bool sprite = item.spriteInfo && atlas_.region(item.sprite, reg);
    if (!sprite) {
        reg = atlas_.whiteSpot();
    }
    uint8_t rgba[4];
    premultiplied(item.color, rgba);

    if (!sprite || !item.spriteInfo->sliced()) {
        Corner quad[4] = {{x0, y0, reg.u, reg.v},
                          {x1, y0, reg.u + reg.width, reg.v},
                          {x1, y1, reg.u + reg.width, reg.v + reg.height},
                          {x0, y1, reg.u, reg.v + reg.height}};
        addPiece(quad, 4, item, rgba);
        return;
    }

    // Nine slices: corners keep their size (shrunk together when the rectangle is smaller than
    // the borders), edges stretch one way, the middle both.
    const engine::SpriteInfo& info = *item.spriteInfo;
    // The border is stored as left, bottom, right, top.
    const float bl = info.border.x, bb = info.border.y, br = info.border.z, bt = info.border.w;
    float k = 1.0f;
    if (bl + br > w) {
        // Borders of 20 and 20 in a width of 30 give k 0.75, so each is drawn 15 wide. The same k
        // serves both axes, which keeps the corners' proportions.
        k = std::min(k, w / (bl + br));
    }
    if (bb + bt > h) {
        k = std::min(k, h / (bb + bt));
    }
    // The borders' share of the picture, shrunk together if they overlap.
    float ul = bl / info.size.x, ur = br / info.size.x, vb = bb / info.size.y,
          vt = bt / info.size.y;
    // Shares of 0.6 and 0.6 would cross over in the picture; scaled by 1/1.2 they become 0.5 each
    // and meet in the middle.
    if (ul + ur > 1.0f) {
        float s = 1.0f / (ul + ur);
        ul *= s;
        ur *= s;
    }
    if (vb + vt > 1.0f) {
        float s = 1.0f / (vb + vt);
        vb *= s;
        vt *= s;
    }
    const float xs[4] = {x0, x0 + bl * k, x1 - br * k, x1};
    const float ys[4] = {y0, y0 + bb * k, y1 - bt * k, y1};
    // k does not enter here: a shrunken corner still shows its whole part of the picture, only
    // smaller.
    const float us[4] = {reg.u, reg.u + reg.width * ul, reg.u + reg.width * (1.0f - ur),
                         reg.u + reg.width};
    const float vs[4] = {reg.v, reg.v + reg.height * vb, reg.v + reg.height * (1.0f - vt),
                         reg.v + reg.height};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Skips cells without area, such as the middle column when the borders use up the full
            // width, or a side whose border is zero.
            if (!(xs[i + 1] > xs[i]) || !(ys[j + 1] > ys[j])) {
                continue;
            }
            Corner quad[4] = {{xs[i], ys[j], us[i], vs[j]},
                              {xs[i + 1], ys[j], us[i + 1], vs[j]},
                              {xs[i + 1], ys[j + 1], us[i + 1], vs[j + 1]},
                              {xs[i], ys[j + 1], us[i], vs[j + 1]}};
            addPiece(quad, 4, item, rgba);
        }
    }
}

// The cut is placed by the item's whole rectangle, not by the piece, so the nine slices of a panel
// fill together as one picture.
void UiRenderer::addPiece(const Corner* corners, int count, const UiDrawItem& item,
                          const uint8_t rgba[4]) {
    const GLuint tex = atlas_.texture();
    const float fill = std::clamp(item.fillAmount, 0.0f, 1.0f);
    if (fill >= 1.0f) {
        addPolygon(corners, count, item.matrix, rgba, tex);
        return;
    }
    const Rect& r = item.localRect;
    const float x0 = r.xMin(), x1 = r.xMax(), y0 = r.yMin(), y1 = r.yMax();
    Corner a[kMaxCorners], b[kMaxCorners];
    int n = 0;
    switch (item.fillMethod) {
        case engine::FillMethod::Horizontal: {
            // For x from 0 to 200 and a fill of 0.25, origin 1 puts the edge at 150 and keeps what
            // lies right of it; other origins put it at 50 and keep the left.
            float edge = item.fillOrigin == 1 ? x1 - fill * (x1 - x0) : x0 + fill * (x1 - x0);
            n = clipPolygon(corners, count, a, kMaxCorners, [&](const Corner& c) {
                return item.fillOrigin == 1 ? c.x - edge : edge - c.x;
            });
            addPolygon(a, n, item.matrix, rgba, tex);
            return;
        }
        case engine::FillMethod::Vertical: {
            float edge = item.fillOrigin == 1 ? y1 - fill * (y1 - y0) : y0 + fill * (y1 - y0);
            n = clipPolygon(corners, count, a, kMaxCorners, [&](const Corner& c) {
                return item.fillOrigin == 1 ? c.y - edge : edge - c.y;
            });
            addPolygon(a, n, item.matrix, rgba, tex);
            return;
        }
        case engine::FillMethod::Radial360:
            break;
    }
    // Angles are measured in the rectangle's own proportions, so a sweep of an eighth always
    // reaches a corner, whatever the shape.
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    const float hw = (x1 - x0) * 0.5f, hh = (y1 - y0) * 0.5f;
    // Degrees run counter-clockwise from the right, so origins 0 to 3 start at the bottom, right,
    // top and left.
    constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    const float sweep = fill * 360.0f;
    // The kept part always runs counter-clockwise from `from`, so a clockwise fill begins one
    // sweep earlier. Origin 2, clockwise, at 0.25 gives 90 - 90 = 0 and covers 0 to 90 degrees,
    // the top right quarter.
    const float from =
        item.fillClockwise ? kStart[item.fillOrigin & 3] - sweep : kStart[item.fillOrigin & 3];
    // The sign of a cross product with the ray's direction: positive on its counter-clockwise
    // side, zero on the line. addImage() has already rejected empty rectangles, so hw and hh are
    // not zero.
    auto leftOf = [&](float degrees) {
        float rad = degrees * 3.14159265358979f / 180.0f;
        float dx = std::cos(rad), dy = std::sin(rad);
        return [=](const Corner& c) { return dx * (c.y - cy) / hh - dy * (c.x - cx) / hw; };
    };
    auto rightOf = [&](float degrees) {
        auto f = leftOf(degrees);
        return [=](const Corner& c) { return -f(c); };
    };
    // Two half planes meet in a wedge of at most 180 degrees, so a single pair of cuts is enough
    // only up to there.
    if (sweep <= 180.0f) {
        n = clipPolygon(corners, count, a, kMaxCorners, leftOf(from));
        n = clipPolygon(a, n, b, kMaxCorners, rightOf(from + sweep));
        addPolygon(b, n, item.matrix, rgba, tex);
        return;
    }
    // More than a half turn: the half from the start, then the rest.
    n = clipPolygon(corners, count, a, kMaxCorners, leftOf(from));
    addPolygon(a, n, item.matrix, rgba, tex);
    n = clipPolygon(corners, count, a, kMaxCorners, leftOf(from + 180.0f));
    n = clipPolygon(a, n, b, kMaxCorners, rightOf(from + sweep));
    addPolygon(b, n, item.matrix, rgba, tex);
}

// Applies the element's matrix here, so items with different matrices can share a batch. A convex
// piece of n corners becomes a fan of n - 2 triangles around its first corner; fewer than three
// corners add nothing.
void UiRenderer::addPolygon(const Corner* corners, int count, const Mat4& matrix,
                            const uint8_t rgba[4], GLuint texture) {
    if (count < 3) {
        return;
    }
    const auto first = static_cast<GLint>(vertices_.size());
    auto emit = [&](const Corner& c) {
        Vec3 p = matrix.multiplyPoint3x4(Vec3(c.x, c.y, 0.0f));
        vertices_.push_back({p.x, p.y, p.z, c.u, c.v, {rgba[0], rgba[1], rgba[2], rgba[3]}});
    };
    for (int i = 1; i + 1 < count; ++i) {
        emit(corners[0]);
        emit(corners[i]);
        emit(corners[i + 1]);
    }
    const auto added = static_cast<GLsizei>(vertices_.size()) - first;
    stats_.triangles += added / 3;
    // Extends only the latest batch, never an earlier one with the same texture, because blending
    // depends on draw order. Panel, icon, label, icon gives three batches when the panel and icons
    // come from the atlas.
    if (!batches_.empty() && batches_.back().texture == texture &&
        batches_.back().first + batches_.back().count == first) {
        batches_.back().count += added;
    } else {
        batches_.push_back({texture, first, added});
    }
}

void UiRenderer::addText(const UiDrawItem& item, bool world) {
    if (item.text.empty() || !(item.fontSize > 0.0f)) {
        return;
    }
    // The scales are divisors in the screen branch, and an element flattened to zero has nothing
    // to show in either.
    const float sx = columnLength(item.matrix, 0), sy = columnLength(item.matrix, 1);
    if (!(sx > 0.0f) || !(sy > 0.0f)) {
        return;
    }
    if (!world) {
        // fontSize is in screen pixels already: raster at that size and undo the element's scale.
        const int raster = std::clamp(static_cast<int>(std::lround(item.fontSize)),
                                      TextCache::kMinPixels, TextCache::kMaxPixels);
        // A font size of 18.4 is rastered at 18 and stretched by about 1.02. A whole size within
        // the limits gives exactly 1, the one case where snapping to pixels is asked for.
        const float perPixel = item.fontSize / static_cast<float>(raster);
        addTextBlock(item.text, item.bold, item.alignment, item.localRect, item.matrix,
                     perPixel / sx, perPixel / sy, raster, item.color, perPixel == 1.0f, true);
        return;
    }
    const int raster = rasterFor(
        projectedPixels(passViewProj_, passProjY_, item.matrix, item.fontSize, passViewportH_));
    // The raster size changes sharpness, not extent: a font size of 24 takes 0.5 units per texel
    // at raster 48 and 0.25 at 96.
    const float perPixel = item.fontSize / static_cast<float>(raster);
    addTextBlock(item.text, item.bold, item.alignment, item.localRect, item.matrix, perPixel,
                 perPixel, raster, item.color, false);
}

void UiRenderer::addWorldLabel(const engine::WorldText& label) {
    if (!(label.fontSize > 0.0f)) {
        return;
    }
    const Mat4 model = label.matrix();
    const float onScreen =
        projectedPixels(passViewProj_, passProjY_, model, label.fontSize, passViewportH_);
    const int raster = rasterFor(onScreen);
    // The font size is the height of a line, baseline to baseline.
    const int skip = text_.lineSkip(raster, label.bold);
    // A line height of zero or less cannot be divided by, so the label is left out.
    if (skip <= 0) {
        return;
    }
    const float perPixel = label.fontSize / static_cast<float>(skip);
    // The box is centred on the label's origin, so a size of 4 by 2 spans -2 to 2 and -1 to 1.
    const Rect block(label.size * -0.5f, label.size);
    addTextBlock(label.text(), label.bold, label.alignment, block, model, perPixel, perPixel,
                 raster, label.color, false);
}

void UiRenderer::addTextBlock(std::string_view text, bool bold, engine::TextAlign align,
                              const Rect& rect, const Mat4& matrix, float unitsX, float unitsY,
                              int rasterPixels, const engine::Color& color, bool snap,
                              bool fitWidth) {
    const TextCache::Texture* tex = text_.get(text, rasterPixels, bold, lineAlign(align));
    if (!tex) {
        return;
    }
    float w = static_cast<float>(tex->width) * unitsX;
    float h = static_cast<float>(tex->height) * unitsY;
    // Screen text never runs out of its box (a long line in a narrow column): it shrinks to fit.
    if (fitWidth && w > rect.width && rect.width > 0.0f) {
        // The height is scaled before w is overwritten, since the ratio needs the old width. A
        // block 125 wide in a box of 100 keeps 0.8 of its height. Snapping is dropped because
        // texels no longer match pixels.
        h *= rect.width / w;
        w = rect.width;
        snap = false;
    }
    // Value 5 gives column 2 and row 1: right edge, middle height. Row 0 is the top, and y points
    // up, so it hangs from yMax.
    const int column = static_cast<int>(align) % 3, row = static_cast<int>(align) / 3;
    const float x = column == 0   ? rect.xMin()
                    : column == 1 ? rect.center().x - w * 0.5f
                                  : rect.xMax() - w;
    const float y = row == 0   ? rect.yMax() - h
                    : row == 1 ? rect.center().y - h * 0.5f
                               : rect.yMin();
    uint8_t rgba[4];
    premultiplied(color, rgba);
    // A string has a texture to itself, so the coordinates run over the full 0 to 1, with v 0 on
    // the bottom edge.
    Corner quad[4] = {{x, y, 0, 0}, {x + w, y, 1, 0}, {x + w, y + h, 1, 1}, {x, y + h, 0, 1}};
    if (!snap) {
        addPolygon(quad, 4, matrix, rgba, tex->texture);
        return;
    }
    // Glyphs drawn texel for pixel stay sharp only on whole pixels: move the block there.
    Vec3 corner = matrix.multiplyPoint3x4(Vec3(x, y, 0.0f));
    Mat4 snapped = matrix;
    // Elements 12 and 13 are the x and y translation. A corner landing at 100.3 moves the block by
    // -0.3. The change goes into a copy, so the item's own matrix stays as it was for other
    // passes.
    snapped.m[12] += std::round(corner.x) - corner.x;
    snapped.m[13] += std::round(corner.y) - corner.y;
    addPolygon(quad, 4, snapped, rgba, tex->texture);
}

void UiRenderer::flush(const Mat4& matrix) {
    if (vertices_.empty()) {
        return;
    }
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    gl_->bindVertexArray(vao_);
    gl_->bindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (bytes > capacity_) {
        // Doubling keeps growth rare: from 65536 bytes, a need of 70000 gives 131072, while a need
        // of 200000 is met exactly.
        capacity_ = std::max(bytes, capacity_ * 2);
        ++stats_.bufferGrowths;
    }
    // A fresh store each pass, so the driver never waits for the previous draw to finish.
    gl_->bufferStorage(GL_ARRAY_BUFFER, capacity_, GL_STREAM_DRAW);
    gl_->bufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
    gl_->useProgram(program_.id());
    gl_->uniformMatrix4(uMatrix_, matrix.data());
    // The sampler reads unit 0, the unit made active below before the textures are bound.
    gl_->uniform1i(uTexture_, 0);
    gl_->activeTexture(GL_TEXTURE0);
    // Batches are drawn in the order they were appended, so later items blend over earlier ones.
    for (const Batch& b : batches_) {
        gl_->bindTexture(GL_TEXTURE_2D, b.texture);
        gl_->drawArrays(GL_TRIANGLES, b.first, b.count);
        ++stats_.drawCalls;
    }
    gl_->bindTexture(GL_TEXTURE_2D, 0);
    gl_->bindVertexArray(0);
    gl_->bindBuffer(GL_ARRAY_BUFFER, 0);
    gl_->useProgram(0);
}

}  // namespace backend
