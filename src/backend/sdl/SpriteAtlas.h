#pragma once
// The UI's pictures, painted in code at start-up (the game ships no image files) and packed into
// one GL texture. Tinted icons are white on transparent; multicoloured ones carry their colours,
// among them one picture for each name in engine::kUnlockPictures.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "backend/sdl/GlApi.h"
#include "engine/math/Vec4.h"

namespace engine {
class SpriteRegistry;
}

namespace backend {

class SpriteAtlas {
  public:
    // Premultiplied RGBA, four bytes a pixel, rows from the bottom up (the way GL samples them).
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> pixels;
        // Nine-slice border in pixels: left, bottom, right, top; zero for a stretched picture.
        engine::Vec4 border;

        // Channel 0..3 (r, g, b, a) of pixel (x, y), y counted from the bottom; 0 outside.
        uint8_t at(int x, int y, int channel) const;
        uint8_t alpha(int x, int y) const { return at(x, y, 3); }
    };
    // Where a sprite lies in the texture: corner and size in 0..1 texture units, v from the bottom.
    struct Region {
        float u = 0.0f;
        float v = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };

    // The name of the plain white square; images without a sprite sample its centre.
    static constexpr const char* kWhite = "white";

    SpriteAtlas() = default;
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // Paints every sprite and lays out the atlas on the CPU; needs no GL. A second call does
    // nothing.
    void build();
    // Builds if needed and uploads the atlas as one texture; needs a current GL context. False,
    // logged, when the driver refuses the texture.
    bool upload();
    // Deletes the texture (the CPU pictures stay).
    void release();

    // Tells the UI model each sprite's pixel size and nine-slice border.
    void registerSprites(engine::SpriteRegistry& registry) const;

    // Null for a name the atlas does not paint.
    const Image* image(std::string_view name) const;
    // False (and `out` untouched) for an unknown name.
    bool region(std::string_view name, Region& out) const;
    // A single texel-sized spot in the middle of the white square.
    Region whiteSpot() const { return whiteSpot_; }
    // Every sprite name, in painting order.
    const std::vector<std::string>& names() const { return names_; }

    GLuint texture() const { return texture_; }
    int width() const { return atlasW_; }
    int height() const { return atlasH_; }

  private:
    struct Entry {
        Image image;
        int x = 0, y = 0;  // lower-left corner in the atlas, in pixels
        Region region;
    };

    void add(std::string name, Image image);
    void pack();
    std::vector<uint8_t> compose() const;

    std::map<std::string, Entry, std::less<>> entries_;
    std::vector<std::string> names_;
    Region whiteSpot_;
    int atlasW_ = 0, atlasH_ = 0;
    GLuint texture_ = 0;
    bool built_ = false;
};

}  // namespace backend
