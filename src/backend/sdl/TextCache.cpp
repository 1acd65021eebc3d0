/*
 * Turns strings into GL textures and keeps them for reuse. A lookup through get() either finds an
 * entry and moves it to the front of the recency list, or opens or resizes a font, rasterises into
 * a shared CPU buffer and uploads that buffer as a texture. The map and the list hold one node
 * each per string and point at each other, so both have to change together. init() must succeed
 * before a font can open, and shutdown() needs the GL context while textures are held.
 */
#include "backend/sdl/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"

namespace backend {

namespace {

bool multiline(std::string_view s) {
    return s.find('\n') != std::string_view::npos;
}

// Center leaves the switch and shares the final return, which also covers a value outside the
// enum.
int wrappedAlign(TextCache::LineAlign a) {
    switch (a) {
        case TextCache::LineAlign::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextCache::LineAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextCache::LineAlign::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

// At least one entry is allowed even when 0 is asked for, because eviction in get() takes the last
// list node and needs one to exist.
TextCache::TextCache(size_t capacity) : capacity_(std::max<size_t>(capacity, 1)) {
    for (auto& sizes : lineSkips_) {
        sizes.fill(-1);
    }
}

TextCache::~TextCache() {
    shutdown();
}

void TextCache::setFontFiles(std::string regular, std::string bold) {
    fontFiles_[0] = std::move(regular);
    fontFiles_[1] = std::move(bold);
    // Fonts are only closed here; font() opens the new files when next asked. Clearing the failure
    // flag gives a new path its own attempt, and the line skips go because they belong to the old
    // face.
    for (int i = 0; i < 2; ++i) {
        if (fonts_[i]) {
            TTF_CloseFont(fonts_[i]);
            fonts_[i] = nullptr;
        }
        fontSize_[i] = 0;
        fontFailed_[i] = false;
        lineSkips_[i].fill(-1);
    }
}

bool TextCache::init() {
    if (started_) {
        return true;
    }
    if (TTF_Init() != 0) {
        engine::Log::error("Text cannot be drawn: SDL2_ttf does not start: {}", TTF_GetError());
        return false;
    }
    started_ = true;
    // The limit is read from the context current on this thread. A result of 0 would make
    // rasterise() refuse every string as too big, hence the fallback.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    if (maxTextureSize_ <= 0) {
        maxTextureSize_ = 2048;
    }
    return true;
}

void TextCache::shutdown() {
    for (Node& n : lru_) {
        if (n.tex.texture) {
            glDeleteTextures(1, &n.tex.texture);
        }
    }
    if (!spare_.empty()) {
        glDeleteTextures(static_cast<GLsizei>(spare_.size()), spare_.data());
        spare_.clear();
    }
    entries_.clear();
    lru_.clear();
    // Fonts have to be closed before TTF_Quit(), while the library that owns their memory is still
    // running.
    for (int i = 0; i < 2; ++i) {
        if (fonts_[i]) {
            TTF_CloseFont(fonts_[i]);
            fonts_[i] = nullptr;
        }
        fontSize_[i] = 0;
        lineSkips_[i].fill(-1);
    }
    if (started_) {
        TTF_Quit();
        started_ = false;
    }
}

// One font per weight stays open and is resized in place, so the returned pointer is shared and
// keeps the requested size only until a call with another size. The cache owns it; callers must
// not close it.
TTF_Font* TextCache::font(int pixelSize, bool bold) {
    const int i = bold ? 1 : 0;
    if (!started_ || fontFailed_[i]) {
        return nullptr;
    }
    if (!fonts_[i]) {
        const std::string& path = fontFiles_[i];
        fonts_[i] = TTF_OpenFont(path.c_str(), pixelSize);
        if (!fonts_[i]) {
            // Remembered so that a missing file is not opened and logged again for each string. A
            // failed resize below is not remembered: fontSize_ keeps its old value and the next
            // call tries again.
            fontFailed_[i] = true;
            engine::Log::error("Font '{}' does not open ({}); its text is not drawn", path,
                               TTF_GetError());
            return nullptr;
        }
        fontSize_[i] = pixelSize;
    } else if (fontSize_[i] != pixelSize) {
        if (TTF_SetFontSize(fonts_[i], pixelSize) != 0) {
            return nullptr;
        }
        fontSize_[i] = pixelSize;
    }
    return fonts_[i];
}

bool TextCache::fontAvailable(bool bold) {
    const int size = fontSize_[bold ? 1 : 0];
    // Asks for the size already set, so that the check does not resize an open font; 16 merely
    // serves to open one that has no size yet.
    return font(size > 0 ? size : 16, bold) != nullptr;
}

int TextCache::lineSkip(int pixelSize, bool bold) {
    // The clamp also keeps the index inside the table, which has kMaxPixels + 1 slots.
    const int size = std::clamp(pixelSize, kMinPixels, kMaxPixels);
    // Kept per size: labels of two sizes in one frame would otherwise set the font's size back
    // and forth, and each change makes SDL2_ttf drop its glyphs and FreeType reload metrics.
    int& skip = lineSkips_[bold ? 1 : 0][static_cast<size_t>(size)];
    if (skip < 0) {
        TTF_Font* f = font(size, bold);
        if (!f) {
            // The slot stays at -1, so the metric is asked for again once a font is available.
            return 0;
        }
        skip = TTF_FontLineSkip(f);
    }
    return skip;
}

const TextCache::Texture* TextCache::get(std::string_view text, int pixelSize, bool bold,
                                         LineAlign align) {
    // Alignment cannot change a single line, so it is folded to Center: the same word asked for
    // with Left and with Right shares one entry. The key only views the text, so a hit copies no
    // string.
    KeyView key{text, std::clamp(pixelSize, kMinPixels, kMaxPixels), bold,
                multiline(text) ? align : LineAlign::Center};
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        // Splicing relinks the node without moving it, so the iterator stored in the map stays
        // valid.
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->tex.texture ? &it->second->tex : nullptr;
    }
    // These cases leave no entry behind, so a string refused for lack of a font is tried afresh
    // later.
    if (text.empty() || !font(key.size, bold)) {
        return nullptr;
    }

    Texture tex;
    bool drawn = rasterise(key, tex);

    // Take the least recently used entry's place (and its storage) when full.
    std::list<Node>::iterator node;
    Map::node_type handle;
    if (entries_.size() >= capacity_) {
        node = std::prev(lru_.end());
        if (node->tex.texture) {
            spare_.push_back(node->tex.texture);
        }
        // The map node is taken out whole because a key cannot be changed while it is in the map.
        // Its string buffer and the list node then serve the new entry without fresh allocations.
        handle = entries_.extract(node->entry);
        lru_.splice(lru_.begin(), lru_, node);
    } else {
        lru_.emplace_front();
        node = lru_.begin();
    }

    if (drawn) {
        // The lambda writes tex.texture by reference and reads pixels_, so it has to finish before
        // the code below goes on. In a full cache, an evicted texture name pushed above is popped
        // here and texturesCreated_ stays the same; if the new string gave no pixels, the name
        // waits in spare_.
        onGlThread(thread_, [&] {
            if (spare_.empty()) {
                glGenTextures(1, &tex.texture);
                ++texturesCreated_;
            } else {
                tex.texture = spare_.back();
                spare_.pop_back();
            }
            // World labels shrink with distance; mip levels keep them from sparkling.
            uploadRgbaTexture(tex.texture, tex.width, tex.height, pixels_.data(), GL_LINEAR,
                              kFullMipChain);
        });
    }
    // Strings that give no pixels are remembered too, so they are not tried every frame.
    node->tex = tex;

    if (handle) {
        Key& k = handle.key();
        k.text.assign(text.data(), text.size());
        k.size = key.size;
        k.bold = key.bold;
        k.align = key.align;
        handle.mapped() = node;
        // The lookup above missed, so no equal key exists and the insertion takes the node.
        node->entry = entries_.insert(std::move(handle)).position;
    } else {
        node->entry =
            entries_.emplace(Key{std::string(text), key.size, key.bold, key.align}, node).first;
    }
    return tex.texture ? &node->tex : nullptr;
}

// Does the CPU half only: on success pixels_ holds the picture until the next call, and get()
// uploads it. On failure the width and height in tex stay 0.
bool TextCache::rasterise(const KeyView& key, Texture& tex) {
    TTF_Font* f = font(key.size, key.bold);
    if (!f) {
        return false;
    }
    ++rasterised_;
    scratch_.assign(key.text.data(), key.text.size());
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (multiline(key.text)) {
        TTF_SetFontWrappedAlign(f, wrappedAlign(key.align));
        // A wrap width of 0 breaks lines only at newlines.
        surface = TTF_RenderUTF8_Blended_Wrapped(f, scratch_.c_str(), white, 0);
        // A trailing newline counts as starting another line: "a\nb\n" has two newlines and gives
        // 3.
        tex.lines = static_cast<int>(std::count(scratch_.begin(), scratch_.end(), '\n')) + 1;
    } else {
        surface = TTF_RenderUTF8_Blended(f, scratch_.c_str(), white);
        tex.lines = 1;
    }
    if (!surface) {
        if (!reportedRender_) {
            reportedRender_ = true;
            engine::Log::warn("Text '{}' gives no picture ({}); such text is skipped", scratch_,
                              TTF_GetError());
        }
        return false;
    }
    if (surface->w > maxTextureSize_ || surface->h > maxTextureSize_ || surface->w <= 0 ||
        surface->h <= 0) {
        if (!reportedTooBig_ && surface->w > 0 && surface->h > 0) {
            reportedTooBig_ = true;
            engine::Log::warn("Text of {}x{} pixels is larger than a texture can be; skipped",
                              surface->w, surface->h);
        }
        SDL_FreeSurface(surface);
        return false;
    }

    SDL_Surface* argb = surface;
    // The copy loop reads 32-bit pixels with alpha in the top byte, so other layouts are converted
    // first. Either way one surface is left to free at the end.
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!argb) {
            return false;
        }
    }
    tex.width = argb->w;
    tex.height = argb->h;
    pixels_.resize(static_cast<size_t>(tex.width) * tex.height * 4);
    SDL_LockSurface(argb);
    const auto* base = static_cast<const uint8_t*>(argb->pixels);
    // White glyphs: premultiplied, every channel is the coverage. SDL rows run top down, GL's
    // bottom up.
    for (int y = 0; y < tex.height; ++y) {
        // Rows are stepped by pitch, in bytes, since a surface row may be padded beyond width * 4.
        const auto* row =
            reinterpret_cast<const uint32_t*>(base + static_cast<size_t>(y) * argb->pitch);
        // With a height of 20, source row 0 lands in row 19 and source row 19 in row 0.
        uint8_t* dst = &pixels_[static_cast<size_t>(tex.height - 1 - y) * tex.width * 4];
        for (int x = 0; x < tex.width; ++x) {
            // A half-covered pixel 0x80FFFFFF gives 0x80 in all four channels.
            auto a = static_cast<uint8_t>(row[x] >> 24);
            dst[x * 4 + 0] = dst[x * 4 + 1] = dst[x * 4 + 2] = dst[x * 4 + 3] = a;
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return true;
}

}  // namespace backend
