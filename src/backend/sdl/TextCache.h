#pragma once
// Strings rasterised by SDL2_ttf in DejaVu Sans into GL textures (white glyphs, premultiplied
// alpha, tinted when drawn), kept by text, pixel size and weight with a least-recently-used
// limit. A string drawn again reuses its texture; one evicted lends its texture to the next.

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <SDL2/SDL_ttf.h>

#include "backend/sdl/GlApi.h"
#include "backend/sdl/RenderThread.h"

namespace backend {

class TextCache {
  public:
    // Where multi-line text lines up inside its block.
    enum class LineAlign { Left, Center, Right };

    struct Texture {
        GLuint texture = 0;
        int width = 0;  // pixels
        int height = 0;
        int lines = 1;
    };

    static constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // Sizes are clamped into this range (bigger text is drawn scaled up).
    static constexpr int kMinPixels = 4;
    static constexpr int kMaxPixels = 256;

    explicit TextCache(size_t capacity = 256);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Other font files (before first use); for tests and other platforms' font folders.
    void setFontFiles(std::string regular, std::string bold);

    // Starts SDL2_ttf; fonts open on first use. False (logged) when the library cannot start.
    bool init();
    // Deletes every texture (needs the GL context) and closes the fonts.
    void shutdown();

    // The texture of a string, rasterising it on a miss; null (logged once per cause) when the
    // font is missing or the string gives no pixels. `align` only matters for several lines.
    // The pointer is good until the next call.
    const Texture* get(std::string_view text, int pixelSize, bool bold,
                       LineAlign align = LineAlign::Center);

    // Font metrics at a pixel size: distance between baselines; 0 without a font.
    int lineSkip(int pixelSize, bool bold);
    // Whether the font file opened (tries it).
    bool fontAvailable(bool bold);

    size_t size() const { return entries_.size(); }
    size_t capacity() const { return capacity_; }
    // Counters for tests and the debug panel: rasterisations and GL textures ever made.
    int64_t rasterised() const { return rasterised_; }
    int64_t texturesCreated() const { return texturesCreated_; }

    // New strings' textures then go up through the render thread that owns the context (none:
    // the caller's).
    void setRenderThread(RenderThread* thread) { thread_ = thread; }

  private:
    struct Key {
        std::string text;
        int size;
        bool bold;
        LineAlign align;
    };
    struct KeyView {
        std::string_view text;
        int size;
        bool bold;
        LineAlign align;
    };
    struct KeyLess {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            if (a.size != b.size) {
                return a.size < b.size;
            }
            if (a.bold != b.bold) {
                return a.bold < b.bold;
            }
            if (a.align != b.align) {
                return a.align < b.align;
            }
            return std::string_view(a.text) < std::string_view(b.text);
        }
    };
    struct Node;
    using Map = std::map<Key, std::list<Node>::iterator, KeyLess>;
    struct Node {
        Texture tex;
        Map::iterator entry;
    };

    TTF_Font* font(int pixelSize, bool bold);
    bool rasterise(const KeyView& key, Texture& tex);

    size_t capacity_;
    Map entries_;
    std::list<Node> lru_;        // most recently used first
    RenderThread* thread_ = nullptr;
    std::vector<GLuint> spare_;  // textures of evicted entries, for the next strings
    std::string scratch_;        // the string SDL2_ttf needs, with its terminating zero
    std::vector<uint8_t> pixels_;
    std::string fontFiles_[2] = {kRegularFont, kBoldFont};
    TTF_Font* fonts_[2] = {nullptr, nullptr};
    int fontSize_[2] = {0, 0};
    // Line skip by weight and pixel size; -1 until asked.
    std::array<int, kMaxPixels + 1> lineSkips_[2];
    bool fontFailed_[2] = {false, false};
    bool started_ = false;
    bool reportedRender_ = false;
    bool reportedTooBig_ = false;
    GLint maxTextureSize_ = 0;
    int64_t rasterised_ = 0;
    int64_t texturesCreated_ = 0;
};

}  // namespace backend
