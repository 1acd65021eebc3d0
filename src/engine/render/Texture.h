#pragma once
// A picture made at run time rather than painted into the sprite atlas: a grid of pixels that
// materials can show. apply() hands the pixels over; a window backend uploads the applied
// version before it next draws with the texture (headless there is nothing to upload to, so an
// applied texture counts as uploaded).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"

namespace engine {

// How the pixels are laid out for the GPU. Only one layout is made at run time.
enum class TextureFormat : uint8_t { ARGB32 };

// How the texture is sampled between pixel centres: the nearest pixel, or a blend of four.
enum class TextureFilter : uint8_t { Point, Bilinear };

class Texture {
  public:
    // Larger sides are refused: no GPU we target takes them.
    static constexpr int kMaxSide = 16384;

    // Every pixel starts transparent black. Throws std::invalid_argument for a side below 1 or
    // above kMaxSide.
    Texture(int width, int height, TextureFormat format = TextureFormat::ARGB32,
            bool mipmaps = true);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    // 1 without mip levels, else as many as halving the larger side down to 1 takes.
    int mipCount() const { return mipCount_; }
    TextureFilter filter() const { return filter_; }
    void setFilter(TextureFilter f) { filter_ = f; }

    // Pixel (x, y), y counted from the bottom row. Outside the grid: transparent black.
    Color32 pixel(int x, int y) const;
    // Ignored outside the grid.
    void setPixel(int x, int y, Color32 c);
    void fill(const Color& c);
    // Row by row from the bottom, width() pixels a row.
    const std::vector<Color32>& pixels() const { return pixels_; }

    // Commits the pixels as they stand now.
    void apply() { ++version_; }
    // 0 until the first apply(), then one more per apply().
    uint64_t version() const { return version_; }
    bool applied() const { return version_ > 0; }

  private:
    int width_;
    int height_;
    TextureFormat format_;
    int mipCount_ = 1;
    TextureFilter filter_ = TextureFilter::Bilinear;
    std::vector<Color32> pixels_;
    uint64_t version_ = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
