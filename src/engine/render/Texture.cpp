/*
 * Keeps a run-time picture as one flat array of pixels, row after row from the bottom. Writes
 * change only that array; the version moves with apply(), so edits count as committed only after
 * it.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

int checkedSide(int side, const char* which) {
    if (side < 1 || side > Texture::kMaxSide) {
        throw std::invalid_argument("A texture " + std::string(which) + " must lie in 1.." +
                                    std::to_string(Texture::kMaxSide) + ", not " +
                                    std::to_string(side));
    }
    return side;
}

int mipLevels(int width, int height) {
    int levels = 1;
    // Halving rounds down: 300 x 200 goes 300, 150, 75, 37, 18, 9, 4, 2, 1, which makes 9 levels.
    for (int side = std::max(width, height); side > 1; side /= 2) {
        ++levels;
    }
    return levels;
}

}  // namespace

// Both sides are checked before pixels_ is sized, so a negative side throws instead of being cast
// to a huge count.
Texture::Texture(int width, int height, TextureFormat format, bool mipmaps)
    : width_(checkedSide(width, "width")),
      height_(checkedSide(height, "height")),
      format_(format),
      mipCount_(mipmaps ? mipLevels(width, height) : 1),
      pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), Color32(0, 0, 0, 0)) {}

Color32 Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return Color32(0, 0, 0, 0);
    }
    // In a texture 4 wide, pixel (1, 2) is at 2 * 4 + 1 = 9.
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Texture::setPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = c;
}

void Texture::fill(const Color& c) {
    std::fill(pixels_.begin(), pixels_.end(), Color32(c));
}

}  // namespace engine
