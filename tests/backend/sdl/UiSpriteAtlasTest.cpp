// The procedural sprites, on the CPU: each picture is there, has the shape its name promises,
// anti-aliased edges and the colours the UI expects to tint; the atlas layout and the sprite
// registry agree with them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "backend/sdl/SpriteAtlas.h"
#include "engine/core/Engine.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/UnlockPictures.h"

namespace {

using backend::SpriteAtlas;

// One static atlas serves all the tests, and build() runs again on every call. Tests keep image
// pointers and references while calling this again, so a repeated build has to leave the existing
// pictures where they are.
const SpriteAtlas& atlas() {
    static SpriteAtlas a;
    a.build();
    return a;
}

// Alpha at a point given as fractions of the picture (0,0 bottom-left).
int alphaAt(const SpriteAtlas::Image& img, float fx, float fy) {
    // The casts round down, so 0.99 of a picture 64 wide is column 63. A fraction of 1.0 would
    // give column 64, one past the last, so probes must stay below 1.
    return img.alpha(static_cast<int>(fx * img.width), static_cast<int>(fy * img.height));
}

TEST(UiSpriteAtlas, PaintsEverySpriteTheUiNames) {
    const char* names[] = {"star",      "diamond",     "hand",         "gear",       "soundOn",
                           "soundOff",  "vibrationOn", "vibrationOff", "home",       "restart",
                           "play",      "lock",        "adBadge",      "emojiHappy", "emojiSad",
                           "emojiCool", "emojiWow",    "barFill",      "panel",      "button",
                           "circle",    "white",       "check",        "cross"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const SpriteAtlas::Image* img = atlas().image(name);
        // ASSERT rather than EXPECT, because the lines below dereference the pointer. The first
        // sprite that fails ends the whole test, and the trace tells which one it was.
        ASSERT_NE(img, nullptr);
        ASSERT_GT(img->width, 0);
        ASSERT_GT(img->height, 0);
        // Four bytes a pixel with no padding between rows: a 64 by 64 picture must hold exactly
        // 16384 bytes. The pixel loops in these tests rely on this.
        ASSERT_EQ(img->pixels.size(), static_cast<size_t>(img->width * img->height * 4));
        int opaque = 0;
        for (int y = 0; y < img->height; ++y) {
            for (int x = 0; x < img->width; ++x) {
                // The comparison adds 1 or 0. Soft edge pixels stay below 250 and don't count, so
                // only the solid part of the picture is measured.
                opaque += img->alpha(x, y) >= 250;
            }
        }
        // Every picture has real substance, not a speck.
        EXPECT_GT(opaque, img->width * img->height / 20);
    }
    EXPECT_EQ(atlas().image("no such sprite"), nullptr);
}

// One probe of one picture. An opaque point needs alpha of at least 230 and a clear one at most
// 10, so a value between them fails either way. Choose points well away from soft edges.
struct ShapeCase {
    const char* sprite;
    float fx, fy;
    bool opaque;
};

TEST(UiSpriteAtlas, ShapesAreWhereTheirNamesSay) {
    // Heights count from the bottom, so 0.15 is low on the star and 0.95 is near the top of the
    // cross. Holes matter as much as outlines: the ring and the gear must be clear at the centre
    // and solid further out, which a filled disc would fail.
    const ShapeCase cases[] = {
        {"star", 0.5f, 0.5f, true},       {"star", 0.03f, 0.03f, false},
        {"star", 0.97f, 0.97f, false},    {"star", 0.5f, 0.15f, false},  // between the legs
        {"circle", 0.5f, 0.5f, true},     {"circle", 0.5f, 0.06f, true},
        {"circle", 0.03f, 0.03f, false},  {"ring", 0.5f, 0.5f, false},
        {"ring", 0.9f, 0.5f, true},       {"ring", 0.02f, 0.02f, false},
        {"gear", 0.5f, 0.5f, false},      {"gear", 0.72f, 0.5f, true},
        {"gear", 0.02f, 0.02f, false},    {"cross", 0.5f, 0.5f, true},
        {"cross", 0.5f, 0.95f, false},    {"check", 0.4f, 0.3f, true},
        {"check", 0.05f, 0.95f, false},   {"play", 0.5f, 0.5f, true},
        {"play", 0.1f, 0.9f, false},      {"lock", 0.5f, 0.37f, false},  // keyhole
        {"lock", 0.25f, 0.25f, true},     {"home", 0.5f, 0.2f, false},   // door
        {"home", 0.3f, 0.4f, true},       {"home", 0.05f, 0.95f, false},
        {"diamond", 0.5f, 0.5f, true},    {"diamond", 0.03f, 0.97f, false},
        {"emojiHappy", 0.5f, 0.5f, true}, {"emojiHappy", 0.02f, 0.02f, false},
        {"panel", 0.5f, 0.5f, true},      {"panel", 0.0f, 0.0f, false},  // rounded corner
        {"panel", 0.5f, 0.03f, true},     {"button", 0.5f, 0.5f, true},
        {"button", 0.0f, 0.99f, false},   {"barFill", 0.5f, 0.5f, true},
        {"barFill", 0.0f, 0.0f, false},   {"white", 0.0f, 0.0f, true},
        {"adBadge", 0.5f, 0.5f, true},    {"adBadge", 0.0f, 0.0f, false},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(std::string(c.sprite) + " at " + std::to_string(c.fx) + ", " +
                     std::to_string(c.fy));
        const SpriteAtlas::Image* img = atlas().image(c.sprite);
        ASSERT_NE(img, nullptr);
        int a = alphaAt(*img, c.fx, c.fy);
        if (c.opaque) {
            EXPECT_GE(a, 230);
        } else {
            EXPECT_LE(a, 10);
        }
    }
}

TEST(UiSpriteAtlas, EdgesAreAntiAliased) {
    const SpriteAtlas::Image& img = *atlas().image("circle");
    // Along a row through the centre, the edge passes through partly covered pixels.
    int partial = 0;
    for (int x = 0; x < img.width; ++x) {
        // The row at half height crosses the circle's outline twice, once on the left and once on
        // the right.
        int a = img.alpha(x, img.height / 2);
        partial += a > 15 && a < 240;
    }
    // One partly covered pixel at each crossing gives 2, and two at each give 4. A hard edge would
    // give 0.
    EXPECT_GE(partial, 2);
    EXPECT_LE(partial, 4);  // about a pixel each side, not a blur
}

// A white picture multiplied by a tint takes exactly the tint's colour, while a picture with its
// own colours would be muddied by it. With premultiplied alpha, a white pixel that is half covered
// is stored as 128 in all four channels, so equal channels prove whiteness on soft edges too.
TEST(UiSpriteAtlas, TintedIconsAreWhiteAndBadgesKeepTheirColours) {
    // Premultiplied white: every channel equals the coverage.
    for (const char* name : {"star", "gear", "play", "panel", "circle", "soundOff", "check"}) {
        SCOPED_TRACE(name);
        const SpriteAtlas::Image& img = *atlas().image(name);
        // Steps one pixel at a time: i is red and i + 3 is alpha.
        for (size_t i = 0; i < img.pixels.size(); i += 4) {
            ASSERT_EQ(img.pixels[i], img.pixels[i + 3]);
            ASSERT_EQ(img.pixels[i + 1], img.pixels[i + 3]);
            ASSERT_EQ(img.pixels[i + 2], img.pixels[i + 3]);
        }
    }
    // The happy face is yellow in the cheek, the badge orange.
    const SpriteAtlas::Image& face = *atlas().image("emojiHappy");
    // A fifth of the height from the bottom, on the centre line. Yellow has strong red and weak
    // blue, so red must lead blue by more than 100; a white face would show no gap.
    int x = face.width / 2, y = face.height / 5;
    EXPECT_GT(face.at(x, y, 0), face.at(x, y, 2) + 100);
    const SpriteAtlas::Image& badge = *atlas().image("adBadge");
    // Column 6 at half height lies just inside the badge's left side.
    EXPECT_GT(badge.at(6, badge.height / 2, 0), badge.at(6, badge.height / 2, 2) + 100);
}

TEST(UiSpriteAtlas, RegionsFitTheAtlasWithoutOverlapping) {
    const SpriteAtlas& a = atlas();
    ASSERT_GT(a.width(), 0);
    ASSERT_GT(a.height(), 0);
    std::vector<SpriteAtlas::Region> seen;
    for (const std::string& name : a.names()) {
        SCOPED_TRACE(name);
        SpriteAtlas::Region r;
        ASSERT_TRUE(a.region(name, r));
        const SpriteAtlas::Image& img = *a.image(name);
        // Regions are fractions of the atlas. Multiplied by its size they must give back the
        // picture's own pixels: 64 pixels in an atlas 512 wide are stored as 0.125. The tolerance
        // only absorbs float rounding.
        EXPECT_NEAR(r.width * a.width(), img.width, 1e-3);
        EXPECT_NEAR(r.height * a.height(), img.height, 1e-3);
        EXPECT_GE(r.u, 0.0f);
        EXPECT_GE(r.v, 0.0f);
        EXPECT_LE(r.u + r.width, 1.0f);
        EXPECT_LE(r.v + r.height, 1.0f);
        for (const SpriteAtlas::Region& o : seen) {
            // Two rectangles are apart when one ends before the other begins on at least one axis.
            // The <= lets neighbours share an edge: 0 to 0.25 and 0.25 to 0.5 count as apart.
            bool apart = r.u + r.width <= o.u || o.u + o.width <= r.u || r.v + r.height <= o.v ||
                         o.v + o.height <= r.v;
            EXPECT_TRUE(apart);
        }
        // Added after the comparison, so a region is never tested against itself and each pair is
        // checked once.
        seen.push_back(r);
    }
    SpriteAtlas::Region out;
    EXPECT_FALSE(a.region("missing", out));
}

TEST(UiSpriteAtlas, RegistersSizesAndNineSliceBorders) {
    engine::Engine e;
    auto& registry = e.module<engine::SpriteRegistry>();
    atlas().registerSprites(registry);
    // Equal counts catch a sprite left out of the registry as well as an entry the atlas doesn't
    // have.
    EXPECT_EQ(registry.size(), atlas().names().size());
    for (const char* name : {"panel", "button", "barFill"}) {
        SCOPED_TRACE(name);
        const engine::SpriteInfo* info = registry.find(name);
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->sliced());
        // Borders leave room for the stretched middle.
        EXPECT_LE(info->border.x + info->border.z, info->size.x);
        // x and z take their share of the width, y and w of the height. Borders of 20 and 20 fit a
        // 64 pixel side and leave 24 to stretch; a sum above the side would make the end pieces
        // overlap.
        EXPECT_LE(info->border.y + info->border.w, info->size.y);
    }
    const engine::SpriteInfo* star = registry.find("star");
    ASSERT_NE(star, nullptr);
    EXPECT_FALSE(star->sliced());
    // The registry holds the size in the picture's own pixels, as floats, so the whole numbers
    // compare exactly.
    EXPECT_EQ(star->size.x, static_cast<float>(atlas().image("star")->width));
    EXPECT_EQ(star->size.y, static_cast<float>(atlas().image("star")->height));
}

TEST(UiSpriteAtlas, PaintsEachUnlockPictureAsItsOwnColouredCard) {
    engine::Engine e;
    auto& registry = e.module<engine::SpriteRegistry>();
    atlas().registerSprites(registry);
    std::vector<const SpriteAtlas::Image*> seen;
    for (const char* name : engine::kUnlockPictures) {
        SCOPED_TRACE(name);
        const SpriteAtlas::Image* img = atlas().image(name);
        ASSERT_NE(img, nullptr);
        const engine::SpriteInfo* info = registry.find(name);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->size.x, static_cast<float>(img->width));
        EXPECT_EQ(info->size.y, static_cast<float>(img->height));
        // Big enough to show at the win panel's size without going soft.
        EXPECT_GE(img->width, 192);
        EXPECT_GE(img->height, 192);
        // A card: opaque in the middle, clear past its rounded corner.
        EXPECT_GE(alphaAt(*img, 0.5f, 0.5f), 250);
        EXPECT_LE(alphaAt(*img, 0.0f, 0.0f), 10);
        // Many-coloured, not a white icon left to the tint.
        int vivid = 0;
        for (int y = 0; y < img->height; ++y) {
            for (int x = 0; x < img->width; ++x) {
                // Channels 0, 1 and 2 are red, green and blue.
                int r = img->at(x, y, 0), g = img->at(x, y, 1), b = img->at(x, y, 2);
                // The spread between the strongest and weakest channel measures colourfulness.
                // White and grey give 0 at any coverage, while 255, 128, 0 gives 255.
                vivid += std::max({r, g, b}) - std::min({r, g, b}) > 100;
            }
        }
        EXPECT_GT(vivid, img->width * img->height / 10);
        for (const SpriteAtlas::Image* other : seen) {
            // Compares the pixel data, not the pointers, so two names painted with the same
            // picture fail even though each has its own image.
            EXPECT_NE(other->pixels, img->pixels);
        }
        seen.push_back(img);
    }
}

}  // namespace
