/*
 * Checks a texture kept as a flat array of 32-bit pixels: its construction limits, addressing,
 * filling and commit counter. Pixels are written first through setPixel or fill, and apply then
 * marks the texture as applied and raises its version. Reads and writes outside the picture are
 * harmless, while a bad size throws at construction. The last test covers how materials hold such
 * a texture.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

using engine::Color;
using engine::Color32;
using engine::Texture;

namespace {

TEST(Texture, SizeFormatAndMipLevels) {
    struct Case {
        int width, height;
        bool mipmaps;
        int mipCount;
    };
    const Case cases[] = {
        {1, 1, true, 1},   {2, 1, true, 2},      {256, 256, true, 9},
        {300, 7, true, 9}, {256, 256, false, 1}, {1, 1, false, 1},
    };
    // The level count follows the longer side, halved and rounded down to 1: 300, 150, 75, 37, 18,
    // 9, 4, 2, 1 is nine levels for 300 by 7.
    for (const Case& c : cases) {
        Texture t(c.width, c.height, engine::TextureFormat::ARGB32, c.mipmaps);
        EXPECT_EQ(t.width(), c.width);
        EXPECT_EQ(t.height(), c.height);
        EXPECT_EQ(t.format(), engine::TextureFormat::ARGB32);
        EXPECT_EQ(t.mipCount(), c.mipCount) << c.width << "x" << c.height;
        // The array holds the full-size level only, with or without mipmaps.
        EXPECT_EQ(t.pixels().size(), static_cast<size_t>(c.width * c.height));
    }
}

TEST(Texture, SidesOutsideTheRangeAreRefused) {
    // The limit itself is allowed, as the last check shows; one more is refused.
    const int bad[][2] = {{0, 4}, {4, 0}, {-1, 4}, {4, Texture::kMaxSide + 1}};
    for (const auto& b : bad) {
        EXPECT_THROW(Texture(b[0], b[1]), std::invalid_argument) << b[0] << "x" << b[1];
    }
    EXPECT_NO_THROW(Texture(Texture::kMaxSide, 1));
}

TEST(Texture, PixelsAreAddressedFromTheBottomRowAndOutsideIsIgnored) {
    Texture t(3, 2);
    EXPECT_EQ(t.pixel(0, 0), Color32(0, 0, 0, 0));
    t.setPixel(2, 1, Color32(10, 20, 30, 40));
    // The index is y * width + x, here 1 * 3 + 2 = 5.
    EXPECT_EQ(t.pixels()[5], Color32(10, 20, 30, 40));
    EXPECT_EQ(t.pixel(2, 1), Color32(10, 20, 30, 40));
    // Without a check on x, (3, 0) would land on index 3, which belongs to (0, 1); the loop below
    // would catch that.
    t.setPixel(3, 0, Color32(1, 1, 1, 1));
    t.setPixel(0, -1, Color32(1, 1, 1, 1));
    EXPECT_EQ(t.pixel(3, 0), Color32(0, 0, 0, 0));
    EXPECT_EQ(t.pixel(-1, 0), Color32(0, 0, 0, 0));
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(t.pixels()[i], Color32(0, 0, 0, 0));
    }
}

TEST(Texture, FillCoversEveryPixelAndApplyCommitsAVersion) {
    Texture t(4, 3);
    EXPECT_FALSE(t.applied());
    EXPECT_EQ(t.version(), 0u);
    t.fill(Color(1, 0.5f, 0, 1));
    for (Color32 p : t.pixels()) {
        // Half of 255 is 127.5, which rounds up to 128.
        EXPECT_EQ(p, Color32(255, 128, 0, 255));
    }
    t.apply();
    EXPECT_TRUE(t.applied());
    EXPECT_EQ(t.version(), 1u);
    // A second apply raises the version even though no pixel changed in between.
    t.apply();
    EXPECT_EQ(t.version(), 2u);
}

TEST(Texture, MaterialsCarryARuntimeTextureBesideTheNamedOne) {
    engine::Material m;
    EXPECT_EQ(m.runtimeTexture, nullptr);
    m.runtimeTexture = std::make_shared<Texture>(2, 2);
    engine::Material copy = m;
    // Copying a material copies the shared pointer, so both show the same texture object.
    EXPECT_EQ(copy.runtimeTexture, m.runtimeTexture);
}

}  // namespace
