// The 2D passes on a real GL context (SDL's offscreen driver, Mesa's software rasteriser): UI
// images, fills, nine-slices, text, world labels against the depth buffer and the debug overlay,
// read back from the framebuffer.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "backend/sdl/DebugOverlay.h"
#include "backend/sdl/GlApi.h"
#include "backend/sdl/OffscreenGl.h"
#include "backend/sdl/UiRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/math/Mat4.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "platform/DebugPanel.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// The reference resolution over four, so canvas units are four screen pixels.
constexpr int kW = 270;
constexpr int kH = 480;

struct Pixel {
    int r, g, b, a;
};

// Every case runs on desktop GL and on GL ES.
class UiRendererTest : public ::testing::TestWithParam<backend::GlProfile> {
  protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(gl_.open("ui test", kW, kH, why, GetParam())) << why;

        headless_ = std::make_unique<backend::HeadlessBackend>(kW, kH);
        engine_ = std::make_unique<engine::Engine>(headless_.get());
        ASSERT_TRUE(ui_.init());
    }
    void TearDown() override {
        overlay_.shutdown();
        ui_.shutdown();
        engine_.reset();
        gl_.close();
    }

    GameObject* canvas() {
        GameObject* o = GameObject::create("Canvas");
        o->addComponent<engine::RectTransform>();
        o->addComponent<engine::Canvas>();
        return o;
    }
    // An element spanning the given fractions of the screen.
    GameObject* element(GameObject* parent, Vec2 lo, Vec2 hi) {
        GameObject* o = GameObject::create("Element", &parent->transform());
        auto* rt = o->addComponent<engine::RectTransform>();
        rt->setAnchors(lo, hi);
        rt->setSizeDelta(Vec2(0, 0));
        return o;
    }
    engine::Image* image(GameObject* parent, Vec2 lo, Vec2 hi, Color c, const char* sprite = "") {
        auto* img = element(parent, lo, hi)->addComponent<engine::Image>();
        img->setColor(c);
        img->sprite = sprite;
        return img;
    }

    // Clears colour and depth, lets the engine lay the UI out, draws the screen canvases.
    void drawFrame(float clearDepth = 1.0f) {
        engine_->frame();
        clear(clearDepth);
        ui_.drawCanvases(kW, kH);
        readBack();
    }
    void clear(float depth = 1.0f) {
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClearDepthf(depth);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void readBack() {
        pixels_.assign(static_cast<size_t>(kW) * kH * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // At fractions of the screen, (0, 0) bottom-left.
    Pixel at(float fx, float fy) const {
        int x = std::min(kW - 1, static_cast<int>(fx * kW));
        int y = std::min(kH - 1, static_cast<int>(fy * kH));
        const uint8_t* p = &pixels_[(static_cast<size_t>(y) * kW + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // Pixels brighter than the black background inside a rectangle of screen fractions.
    int litIn(float x0, float y0, float x1, float y1) const {
        int n = 0;
        for (int y = static_cast<int>(y0 * kH); y < static_cast<int>(y1 * kH); ++y) {
            for (int x = static_cast<int>(x0 * kW); x < static_cast<int>(x1 * kW); ++x) {
                const uint8_t* p = &pixels_[(static_cast<size_t>(y) * kW + x) * 4];
                n += p[0] + p[1] + p[2] > 120;
            }
        }
        return n;
    }
    static bool red(Pixel p) { return p.r > 200 && p.g < 40 && p.b < 40; }
    static bool black(Pixel p) { return p.r < 20 && p.g < 20 && p.b < 20; }

    sdltest::OffscreenContext gl_;
    std::unique_ptr<backend::HeadlessBackend> headless_;
    std::unique_ptr<engine::Engine> engine_;
    backend::UiRenderer ui_;
    backend::DebugOverlay overlay_;
    std::vector<uint8_t> pixels_;
};

TEST_P(UiRendererTest, ImageFilledToHalfHorizontallyShowsOnlyItsLeftHalf) {
    engine::Image* img = image(canvas(), {0, 0}, {1, 1}, Color::red());
    img->fillMethod = engine::FillMethod::Horizontal;
    img->setFillAmount(0.5f);
    drawFrame();
    for (float y : {0.1f, 0.5f, 0.9f}) {
        EXPECT_TRUE(red(at(0.05f, y)));
        EXPECT_TRUE(red(at(0.45f, y)));
        EXPECT_TRUE(black(at(0.55f, y)));
        EXPECT_TRUE(black(at(0.95f, y)));
    }
}

TEST_P(UiRendererTest, OverlayImagesPlacedAtADepthStillShow) {
    // A pointing hand set at a world point's screen projection carries that point's depth.
    engine::Image* img = image(canvas(), {0, 0}, {1, 1}, Color::red());
    engine::Vec3 p = img->transform().position();
    img->transform().setPosition(engine::Vec3(p.x, p.y, 12.0f));
    drawFrame();
    EXPECT_TRUE(red(at(0.5f, 0.5f)));
}

struct FillCase {
    const char* what;
    engine::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    // Which quarters of the screen are coloured: bottom-left, bottom-right, top-left, top-right.
    bool quarters[4];
};

TEST_P(UiRendererTest, FillsCutFromTheirOrigin) {
    using engine::FillMethod;
    const FillCase cases[] = {
        {"from the right", FillMethod::Horizontal, 1, true, 0.5f, {false, true, false, true}},
        {"from the bottom", FillMethod::Vertical, 0, true, 0.5f, {true, true, false, false}},
        {"from the top", FillMethod::Vertical, 1, true, 0.5f, {false, false, true, true}},
        {"radial, bottom, clockwise",
         FillMethod::Radial360,
         0,
         true,
         0.25f,
         {true, false, false, false}},
        {"radial, bottom, anticlockwise",
         FillMethod::Radial360,
         0,
         false,
         0.25f,
         {false, true, false, false}},
        {"radial, top, clockwise, three quarters",
         FillMethod::Radial360,
         2,
         true,
         0.75f,
         {true, true, false, true}},
    };
    engine::Image* img = image(canvas(), {0, 0}, {1, 1}, Color::red());
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.what);
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->setFillAmount(c.amount);
        drawFrame();
        const float centres[4][2] = {{0.3f, 0.3f}, {0.7f, 0.3f}, {0.3f, 0.7f}, {0.7f, 0.7f}};
        for (int q = 0; q < 4; ++q) {
            SCOPED_TRACE(q);
            Pixel p = at(centres[q][0], centres[q][1]);
            EXPECT_EQ(red(p), c.quarters[q]);
            EXPECT_EQ(black(p), !c.quarters[q]);
        }
    }
}

TEST_P(UiRendererTest, SpritesTintAndNineSlicedPanelsKeepRoundCorners) {
    GameObject* c = canvas();
    // A wide panel: the corners stay round, the long edges stay straight and filled.
    image(c, {0.1f, 0.6f}, {0.9f, 0.8f}, Color::green(), "panel");
    // A star tinted blue, over a square area.
    image(c, {0.2f, 0.1f}, {0.8f, 0.4f}, Color::blue(), "star")->preserveAspect = true;
    drawFrame();
    Pixel centre = at(0.5f, 0.7f);
    EXPECT_GT(centre.g, 200);
    EXPECT_LT(centre.r, 30);
    Pixel edge = at(0.5f, 0.6f + 1.5f / kH);
    EXPECT_GT(edge.g, 150);
    EXPECT_TRUE(black(at(0.1f + 1.0f / kW, 0.6f + 1.0f / kH)));  // the rounded corner
    EXPECT_GT(at(0.5f, 0.25f).b, 200);                           // star centre
    EXPECT_TRUE(black(at(0.21f, 0.11f)));                        // beside the star
}

TEST_P(UiRendererTest, GroupAlphaBlendsOverWhatIsBehind) {
    GameObject* c = canvas();
    image(c, {0, 0}, {1, 1}, Color::blue());
    GameObject* group = element(c, {0, 0}, {1, 1});
    group->addComponent<engine::CanvasGroup>()->setAlpha(0.5f);
    image(group, {0, 0}, {0.5f, 1}, Color::red());
    drawFrame();
    Pixel mixed = at(0.25f, 0.5f);
    EXPECT_NEAR(mixed.r, 128, 3);
    EXPECT_NEAR(mixed.b, 128, 3);
    Pixel plain = at(0.75f, 0.5f);
    EXPECT_EQ(plain.r, 0);
    EXPECT_EQ(plain.b, 255);
}

TEST_P(UiRendererTest, TextIsColouredInsideItsRectAndFollowsItsAlignment) {
    if (!ui_.textCache().fontAvailable(false)) {
        GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    GameObject* c = canvas();
    auto* text = element(c, {0.1f, 0.4f}, {0.9f, 0.6f})->addComponent<engine::Text>();
    text->setText("Level 12");
    text->fontSize = 100;  // 25 screen pixels
    text->setColor(Color::green());
    struct Case {
        engine::TextAlign align;
        float lo, hi;  // where the middle of the lit pixels falls, as a fraction of the width
    } cases[] = {{engine::TextAlign::MiddleLeft, 0.1f, 0.4f},
                 {engine::TextAlign::MiddleRight, 0.6f, 0.9f},
                 {engine::TextAlign::MiddleCenter, 0.45f, 0.55f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.align));
        text->alignment = k.align;
        drawFrame();
        EXPECT_GT(litIn(0.1f, 0.4f, 0.9f, 0.6f), 100);
        EXPECT_EQ(litIn(0, 0, 1, 0.4f) + litIn(0, 0.6f, 1, 1) + litIn(0, 0, 0.1f, 1) +
                      litIn(0.9f, 0, 1, 1),
                  0);
        double sumX = 0;
        int count = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                if (pixels_[(static_cast<size_t>(y) * kW + x) * 4 + 1] > 120) {
                    sumX += x;
                    ++count;
                }
            }
        }
        ASSERT_GT(count, 0);
        const double middle = sumX / count / kW;
        EXPECT_GT(middle, k.lo);
        EXPECT_LT(middle, k.hi);
        // Lit text pixels take the item's colour.
        for (size_t i = 0; i < pixels_.size(); i += 4) {
            ASSERT_LE(pixels_[i], pixels_[i + 1] / 4 + 2);
        }
    }
}

TEST_P(UiRendererTest, SteadyFramesMakeNoGlObjects) {
    GameObject* c = canvas();
    for (int i = 0; i < 40; ++i) {
        const int column = i % 8, row = i / 8;
        float x = static_cast<float>(column) / 8.0f, y = static_cast<float>(row) / 5.0f;
        image(c, {x, y}, {x + 0.1f, y + 0.1f}, Color::white(), i % 2 ? "panel" : "star");
        auto* t = element(c, {x, y}, {x + 0.12f, y + 0.2f})->addComponent<engine::Text>();
        t->setText(std::to_string(i));
    }
    drawFrame();
    const int64_t textures = ui_.textCache().texturesCreated();
    const int64_t rasterised = ui_.textCache().rasterised();
    const int64_t growths = ui_.stats().bufferGrowths;
    for (int i = 0; i < 5; ++i) {
        drawFrame();
    }
    EXPECT_EQ(ui_.textCache().texturesCreated(), textures);
    EXPECT_EQ(ui_.textCache().rasterised(), rasterised);
    EXPECT_EQ(ui_.stats().bufferGrowths, growths);
    EXPECT_EQ(ui_.stats().items, 80);
    // Sprites share the atlas: texts break batches, sprites between them do not add more.
    EXPECT_LE(ui_.stats().drawCalls, 81);
}

TEST_P(UiRendererTest, TextCacheKeepsRecentStringsAndLendsEvictedTextures) {
    backend::TextCache cache(2);
    ASSERT_TRUE(cache.init());
    if (!cache.fontAvailable(false)) {
        GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    ASSERT_NE(cache.get("one", 20, false), nullptr);
    ASSERT_NE(cache.get("two", 20, false), nullptr);
    ASSERT_NE(cache.get("one", 20, false), nullptr);  // now the most recent
    EXPECT_EQ(cache.rasterised(), 2);
    // A different size is a different picture; it pushes out the least recent, "two".
    const int small = cache.get("one", 20, false)->height;
    const backend::TextCache::Texture* big = cache.get("one", 40, false);
    ASSERT_NE(big, nullptr);
    EXPECT_GT(big->height, small);
    EXPECT_EQ(cache.rasterised(), 3);
    EXPECT_EQ(cache.size(), 2u);
    cache.get("one", 20, false);
    EXPECT_EQ(cache.rasterised(), 3);
    cache.get("two", 20, false);  // gone: drawn again, in place of "one" at 40
    EXPECT_EQ(cache.rasterised(), 4);
    cache.get("one", 20, false);
    EXPECT_EQ(cache.rasterised(), 4);
    // Every eviction handed its texture on.
    EXPECT_EQ(cache.texturesCreated(), 2);
    EXPECT_EQ(cache.get("", 20, false), nullptr);
    cache.shutdown();
}

TEST_P(UiRendererTest, AMissingFontLeavesTextOutAndSaysSoOnce) {
    engine::LogCapture log;
    ui_.textCache().setFontFiles("/no/such/font.ttf", "/no/such/font-bold.ttf");
    GameObject* c = canvas();
    image(c, {0, 0}, {0.5f, 0.5f}, Color::red());
    auto* text = element(c, {0.5f, 0.5f}, {1, 1})->addComponent<engine::Text>();
    text->setText("hidden");
    text->setColor(Color::green());
    for (int i = 0; i < 3; ++i) {
        drawFrame();
    }
    EXPECT_TRUE(red(at(0.25f, 0.25f)));
    EXPECT_EQ(litIn(0.5f, 0.5f, 1, 1), 0);
    EXPECT_EQ(log.count("/no/such/font.ttf"), 1u);
}

TEST_P(UiRendererTest, WorldLabelsFaceTheirForwardAndHideBehindTheScene) {
    if (!ui_.textCache().fontAvailable(true)) {
        GTEST_SKIP() << "DejaVu Sans Bold is not installed";
    }
    GameObject* o = GameObject::create("Label");
    auto* label = o->addComponent<engine::WorldText>();
    label->setText("88");
    label->fontSize = 2.0f;
    label->size = Vec2(5.0f, 4.0f);
    label->bold = true;
    label->color = Color::yellow();
    label->alignment = engine::TextAlign::MiddleLeft;
    engine_->frame();
    // A camera 10 units behind the label, looking along +z as the label does.
    const engine::Mat4 view = engine::Mat4::translate(Vec3(0, 0, 10));
    const engine::Mat4 proj =
        engine::Mat4::perspective(60.0f, static_cast<float>(kW) / kH, 0.1f, 100.0f);

    clear(1.0f);
    ui_.drawWorldText(view, proj);
    readBack();
    // Read the right way round, left-aligned text sits left of the centre.
    EXPECT_GT(litIn(0.0f, 0.4f, 0.5f, 0.6f), 50);
    EXPECT_EQ(litIn(0.5f, 0.0f, 1.0f, 1.0f), 0);
    EXPECT_EQ(ui_.stats().items, 1);

    // Something nearer the camera (here: depth already at the near plane) covers it.
    clear(0.0f);
    ui_.drawWorldText(view, proj);
    readBack();
    EXPECT_EQ(litIn(0, 0, 1, 1), 0);
}

TEST_P(UiRendererTest, DebugOverlayDrawsOnlyWhenShown) {
    ASSERT_TRUE(overlay_.init(gl_.window(), gl_.context()));
    int pressed = 0;
    engine_->module<platform::DebugPanel>().page("Game").addButton("restart", [&] { ++pressed; });
    clear();
    overlay_.render();
    readBack();
    EXPECT_EQ(overlay_.framesDrawn(), 0);
    EXPECT_EQ(litIn(0, 0, 1, 1), 0);

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    EXPECT_FALSE(overlay_.processEvent(motion));  // hidden: nothing is taken

    overlay_.toggle();
    ASSERT_TRUE(overlay_.visible());
    for (int i = 0; i < 2; ++i) {  // ImGui lays a new window out on its second frame
        clear();
        overlay_.render();
    }
    readBack();
    EXPECT_EQ(overlay_.framesDrawn(), 2);
    // The panel sits in the top-left corner.
    EXPECT_GT(litIn(0.05f, 0.5f, 0.5f, 0.95f), 200);
    EXPECT_EQ(pressed, 0);
}

SDLTEST_ON_BOTH_PROFILES(UiRendererTest);

}  // namespace
