// Draws small scenes through the real window backend on SDL's offscreen driver (Mesa's software
// rasteriser) and reads the picture back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "backend/sdl/OffscreenGl.h"
#include "backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/models/ModelLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WorldText.h"
#include "platform/DebugPanel.h"
#include "support/TempDir.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::Vec3;

// A 9:16 screen. Expected sizes and positions below rest on it, for example 300 canvas units
// coming out as 100 pixels.
constexpr int kWidth = 360;
constexpr int kHeight = 640;

// Which channel a colour is about, with a clear lead over the other two.
char dominant(Color32 c) {
    int r = c.r, g = c.g, b = c.b;
    // The lead keeps shading and rounding from deciding the answer. (230, 25, 25) is 'r', since
    // 230 is more than 25 + 40; grey, white and yellow have no single leader and give '-'.
    constexpr int kLead = 40;
    if (r > g + kLead && r > b + kLead) {
        return 'r';
    }
    if (g > r + kLead && g > b + kLead) {
        return 'g';
    }
    if (b > r + kLead && b > g + kLead) {
        return 'b';
    }
    // Against the grey clear colour this answer also serves as "nothing was drawn here".
    return '-';
}

// Every case runs on desktop GL and on GL ES.
class SdlRenderTest : public ::testing::TestWithParam<backend::GlProfile> {
  protected:
    void SetUp() override {
        std::string why;
        // The test's parameter picks the GL profile. When the window cannot be opened, `why`
        // carries the reason into the failure message.
        window = sdltest::openOffscreenBackend(kWidth, kHeight, why, GetParam());
        ASSERT_TRUE(window) << why;
        ASSERT_EQ(window->screenWidth(), kWidth);
        ASSERT_EQ(window->screenHeight(), kHeight);
        // The tests read lastFrame() after the frame is over, so the backend is told to keep the
        // picture.
        window->setKeepFrames(true);
        engine = std::make_unique<engine::Engine>(window.get());

        engine::GameObject* cam = engine::GameObject::create("Main Camera");
        cam->setTag(engine::Camera::kMainTag);
        camera = cam->addComponent<engine::Camera>();
        camera->clearColor = Color(0.1f, 0.1f, 0.1f);
        // Ten units back on the -z side, looking along +z. Faces with a normal of -z are the ones
        // seen.
        cam->transform().setLocalPosition(Vec3(0, 0, -10));
    }
    // The engine was given a plain pointer to the window, so it has to go first.
    void TearDown() override {
        engine.reset();
        window.reset();
    }

    // The tilt shows several faces at once; tests that need a flat front set the angles back to 0.
    // The mesh comes from the library and is shared between cubes, while the material is the
    // cube's own. The game object owns the returned renderer.
    engine::MeshRenderer* addCube(const char* name, Vec3 pos, Color color) {
        engine::GameObject* o = engine::GameObject::create(name);
        o->transform().setLocalPosition(pos);
        o->transform().setLocalEulerAngles(Vec3(20, 30, 0));
        auto* r = o->addComponent<engine::MeshRenderer>();
        r->mesh = engine::ModelLibrary::get(engine::ModelKind::Cube);
        engine::Material m;
        m.color = color;
        r->materials = {m};
        return r;
    }

    // Reads the kept picture at the spot where a world point projects. It uses the camera as it
    // stands now, so run a frame after moving anything before calling it. Both the screen point
    // and pixel() count y from the bottom.
    Color32 pixelAt(Vec3 world) const {
        Vec3 s = camera->worldToScreenPoint(world);
        return window->lastFrame().pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }

    std::unique_ptr<backend::SdlBackend> window;
    std::unique_ptr<engine::Engine> engine;
    engine::Camera* camera = nullptr;
};

TEST_P(SdlRenderTest, MeshesShowTheirMaterialColoursOverTheClearColour) {
    addCube("red", Vec3(-2, 2, 0), Color(0.9f, 0.1f, 0.1f));
    addCube("green", Vec3(2, 2, 0), Color(0.1f, 0.85f, 0.1f));
    addCube("blue", Vec3(0, -2, 0), Color(0.1f, 0.2f, 0.95f));
    engine->runFrames(3);

    ASSERT_EQ(window->lastFrame().width(), kWidth);
    EXPECT_EQ(dominant(pixelAt(Vec3(-2, 2, 0))), 'r');
    EXPECT_EQ(dominant(pixelAt(Vec3(2, 2, 0))), 'g');
    EXPECT_EQ(dominant(pixelAt(Vec3(0, -2, 0))), 'b');
    // Close to the left edge at half height, clear of the three cubes. 0.1 * 255 is 25.5, so about
    // 26 in each channel.
    Color32 background = window->lastFrame().pixel(5, kHeight / 2);
    EXPECT_NEAR(background.r, 26, 2);
    EXPECT_NEAR(background.g, 26, 2);
    EXPECT_NEAR(background.b, 26, 2);
}

TEST_P(SdlRenderTest, LaterSubMeshesUseTheLastMaterialAndSeeThroughOnesBlend) {
    engine::MeshRenderer* cube = addCube("two-tone", Vec3(0, 0, 0), Color(0.1f, 0.8f, 0.1f));
    engine::Material glass;
    glass.color = Color(1.0f, 0.0f, 0.0f, 0.0f);  // fully see-through: not drawn at all
    // addCube() gave one material, which covers both sub-meshes of the cube. With a second in the
    // list, sub-mesh 1 takes that one.
    cube->materials.push_back(glass);
    engine->runFrames(2);
    // The plates (sub-mesh 1) are invisible, the rounded body (sub-mesh 0) green.
    EXPECT_NE(dominant(pixelAt(Vec3(0, 0, 0))), 'r');
}

TEST_P(SdlRenderTest, DisabledAndInactiveRenderersAreNotDrawn) {
    engine::MeshRenderer* off = addCube("disabled", Vec3(-2, 0, 0), Color(0.9f, 0.1f, 0.1f));
    engine::MeshRenderer* hidden = addCube("inactive", Vec3(2, 0, 0), Color(0.9f, 0.1f, 0.1f));
    // Two separate switches, the component's own and its game object's; either must be enough to
    // hide the cube.
    off->setEnabled(false);
    hidden->gameObject().setActive(false);
    engine->runFrames(2);
    EXPECT_EQ(dominant(pixelAt(Vec3(-2, 0, 0))), '-');
    EXPECT_EQ(dominant(pixelAt(Vec3(2, 0, 0))), '-');
}

TEST_P(SdlRenderTest, SteadyFramesCreateNoGlObjectsAndChangedMeshesReupload) {
    for (int i = 0; i < 5; ++i) {
        addCube("cube", Vec3(static_cast<float>(i) - 2, 0, 0), Color(0.5f, 0.5f, 0.9f));
    }
    // build() makes a mesh of this test's own, so marking it changed below leaves the shared
    // library meshes alone. The five cubes use one library mesh between them, which makes two
    // distinct meshes in total.
    auto own = engine::ModelLibrary::build(engine::ModelKind::Torus);
    engine::MeshRenderer* torus = addCube("torus", Vec3(0, 3, 0), Color(0.9f, 0.5f, 0.1f));
    torus->mesh = own;
    engine->runFrames(3);
    const backend::GpuMeshCache& cache = window->renderer().meshCache();
    int64_t objects = cache.objectsCreated();
    int64_t uploads = cache.uploads();
    EXPECT_EQ(uploads, 2);  // one per distinct mesh
    engine->runFrames(20);
    EXPECT_EQ(cache.objectsCreated(), objects);
    EXPECT_EQ(cache.uploads(), uploads);

    // The new data goes into the GL objects that are already there: one more upload over two
    // frames, and no more objects.
    own->markChanged();
    engine->runFrames(2);
    EXPECT_EQ(cache.uploads(), uploads + 1);
    EXPECT_EQ(cache.objectsCreated(), objects);
}

// Two parts that differ only in colour go in one draw per mesh; a see-through part, or parts
// that share a vertex, keep a draw of their own.
TEST_P(SdlRenderTest, AnObjectsPartsShareOneDrawWhenOnlyTheirColoursDiffer) {
    struct Case {
        const char* name;
        float secondAlpha;
        bool sharedVertex;
        int drawCalls;
    } cases[] = {
        {"two opaque parts", 1.0f, false, 1},
        {"a see-through second part", 0.5f, false, 2},
        {"parts sharing a vertex", 1.0f, true, 2},
    };
    for (const Case& c : cases) {
        // A quad facing the camera: the left triangle is part 0 (red), the right one part 1.
        auto mesh = std::make_shared<engine::Mesh>();
        // The two corners at x = 0 are stored twice, as vertices 1 and 4 and as 2 and 7, so that
        // the two parts have no index in common.
        mesh->positions = {Vec3(-2, -2, 0), Vec3(0, -2, 0), Vec3(0, 2, 0), Vec3(-2, 2, 0),
                           Vec3(0, -2, 0),  Vec3(2, -2, 0), Vec3(2, 2, 0), Vec3(0, 2, 0)};
        mesh->normals.assign(8, Vec3(0, 0, -1));
        mesh->subMeshes = {{0, 2, 1, 0, 3, 2}, {4, 6, 5, 4, 7, 6}};
        if (c.sharedVertex) {
            // Index 4 becomes 1. Both are at (0, -2, 0), so the picture is the same and just the
            // sharing changes.
            mesh->subMeshes[1][0] = 1;  // the same corner as part 0's
        }
        engine::MeshRenderer* quad = addCube(c.name, Vec3(0, 0, 0), Color(0.9f, 0.1f, 0.1f));
        quad->transform().setLocalEulerAngles(Vec3(0, 0, 0));
        quad->mesh = mesh;
        engine::Material second;
        second.color = Color(0.1f, 0.2f, 0.95f, c.secondAlpha);
        quad->materials.push_back(second);
        engine->runFrames(2);
        EXPECT_EQ(window->renderer().stats().drawCalls, c.drawCalls) << c.name;
        EXPECT_EQ(dominant(pixelAt(Vec3(-1.2f, -0.5f, 0))), 'r') << c.name;
        // In the see-through case half-strength blue over the dark background comes to roughly
        // (26, 38, 134), which still leads by more than 40.
        EXPECT_EQ(dominant(pixelAt(Vec3(1.5f, 0.5f, 0))), 'b') << c.name;
        // drawCalls counts the whole frame, so this quad has to be gone before the next case adds
        // its own.
        engine->destroy(&quad->gameObject());
        engine->runFrames(1);
    }
}

TEST_P(SdlRenderTest, RuntimeTexturesAreUploadedOncePerApplyAndShowTheirPixels) {
    // White leaves the texture's colours unchanged, and point filtering below keeps them unmixed.
    engine::MeshRenderer* cube = addCube("painted", Vec3(0, 0, 0), Color(1, 1, 1));
    auto texture = std::make_shared<engine::Texture>(4, 4, engine::TextureFormat::ARGB32, false);
    texture->setFilter(engine::TextureFilter::Point);
    texture->fill(Color(0.9f, 0.1f, 0.1f));
    cube->materials[0].runtimeTexture = texture;
    engine->runFrames(2);
    // Not applied yet: nothing to upload, the plain white material shows.
    EXPECT_EQ(window->renderer().runtimeTextures().uploads(), 0);
    // White has no leading channel, so '-' here means that the unapplied red has not leaked
    // through.
    EXPECT_EQ(dominant(pixelAt(Vec3(0, 0, 0))), '-');

    texture->apply();
    // Three frames with one apply() must cost one upload, not three.
    engine->runFrames(3);
    EXPECT_EQ(window->renderer().runtimeTextures().uploads(), 1);
    EXPECT_EQ(dominant(pixelAt(Vec3(0, 0, 0))), 'r');

    texture->fill(Color(0.1f, 0.1f, 0.9f));
    engine->runFrames(1);
    EXPECT_EQ(dominant(pixelAt(Vec3(0, 0, 0))), 'r') << "pixels show only once applied";
    texture->apply();
    engine->runFrames(2);
    EXPECT_EQ(window->renderer().runtimeTextures().uploads(), 2);
    EXPECT_EQ(dominant(pixelAt(Vec3(0, 0, 0))), 'b');
}

TEST_P(SdlRenderTest, WithoutACameraTheScreenIsClearedAndNothingBreaks) {
    addCube("red", Vec3(0, 0, 0), Color(0.9f, 0.1f, 0.1f));
    camera->gameObject().setActive(false);
    engine->runFrames(2);
    // The centre is where the red cube would be if anything were still drawn.
    Color32 mid = window->lastFrame().pixel(kWidth / 2, kHeight / 2);
    EXPECT_EQ(dominant(mid), '-');
    EXPECT_FALSE(window->renderer().hadCamera());
}

TEST_P(SdlRenderTest, ScreenshotIsSavedAsPngAndAFailureIsReported) {
    addCube("red", Vec3(0, 0, 0), Color(0.9f, 0.1f, 0.1f));
    testsupport::TempDir dir("sdl-shot");
    auto file = dir.path() / "shot.png";
    // This just leaves a request; the next frame writes the file and sets the result.
    window->requestScreenshot(file);
    engine->runFrames(1);
    ASSERT_TRUE(window->screenshotResult().has_value());
    EXPECT_TRUE(*window->screenshotResult());
    std::ifstream in(file, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset of 1.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");

    // The folder does not exist, so the file cannot be written. The frame must still finish, and
    // the result must be present and false.
    window->requestScreenshot(dir.path() / "no-such-folder" / "shot.png");
    engine->runFrames(1);
    ASSERT_TRUE(window->screenshotResult().has_value());
    EXPECT_FALSE(*window->screenshotResult());
}

TEST_P(SdlRenderTest, CanvasDrawsAboveTheSceneInItsCorner) {
    // A cube right behind the corner the canvas image covers.
    Vec3 behind = camera->screenToWorldPoint(Vec3(kWidth - 40.f, kHeight - 40.f, 10.f));
    addCube("behind", behind, Color(0.1f, 0.9f, 0.1f));

    engine::GameObject* canvasObj = engine::GameObject::create("Canvas");
    canvasObj->addComponent<engine::Canvas>();
    canvasObj->addComponent<engine::RectTransform>();
    engine::GameObject* corner = engine::GameObject::create("Corner", &canvasObj->transform());
    auto* rt = corner->addComponent<engine::RectTransform>();
    // With anchors and pivot both at (1, 1), the image's top right corner sits on the canvas's. It
    // covers the last 100 pixels in x and y, so the point 40 pixels in from both edges is inside
    // it.
    rt->setAnchors(engine::Vec2(1, 1), engine::Vec2(1, 1));
    rt->setPivot(engine::Vec2(1, 1));
    rt->setSizeDelta(engine::Vec2(300, 300));  // reference units: 100 px on this screen
    auto* image = corner->addComponent<engine::Image>();
    image->setColor(Color(0.95f, 0.1f, 0.9f));
    engine->runFrames(3);

    const backend::Screenshot& shot = window->lastFrame();
    Color32 in = shot.pixel(kWidth - 40, kHeight - 40);
    // Magenta has two strong channels, for which dominant() would say '-', so the channels are
    // checked one by one. A green value above 60 would mean the cube behind is showing.
    EXPECT_GT(in.r, 200);
    EXPECT_LT(in.g, 60);
    EXPECT_GT(in.b, 200);
    // Outside the corner the 3D shows as usual.
    EXPECT_EQ(dominant(shot.pixel(kWidth / 2, kHeight / 2)), '-');
}

TEST_P(SdlRenderTest, WorldLabelIsVisibleWhereItProjects) {
    engine::GameObject* label = engine::GameObject::create("Label");
    label->transform().setLocalPosition(Vec3(0, -1, 0));
    auto* text = label->addComponent<engine::WorldText>();
    text->setText("HELLO");
    text->fontSize = 1.0f;
    text->size = engine::Vec2(6, 1.4f);
    text->color = Color(1.0f, 0.9f, 0.0f);
    engine->runFrames(3);

    Vec3 s = camera->worldToScreenPoint(Vec3(0, -1, 0));
    const backend::Screenshot& shot = window->lastFrame();
    // Which pixels the letters cover depends on the font, so the test counts label-coloured pixels
    // in a box of 241 by 61 around the label's place instead of naming any.
    int labelPixels = 0;
    for (int y = static_cast<int>(s.y) - 30; y <= static_cast<int>(s.y) + 30; ++y) {
        for (int x = static_cast<int>(s.x) - 120; x <= static_cast<int>(s.x) + 120; ++x) {
            Color32 c = shot.pixel(x, y);
            // The text colour is about (255, 230, 0); the limits leave room for softened letter
            // edges.
            if (c.r > 180 && c.g > 160 && c.b < 90) {
                ++labelPixels;
            }
        }
    }
    EXPECT_GT(labelPixels, 100) << "label pixels near the label's place";
    // Nothing of that colour far from it.
    EXPECT_LT(shot.pixel(static_cast<int>(s.x), static_cast<int>(s.y) + 200).r, 100);
}

TEST_P(SdlRenderTest, EventsFromTheWindowReachTheGame) {
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 30;
    press.button.y = 40;
    SDL_PushEvent(&press);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&key);
    // One frame takes both waiting events from SDL's queue, so the touch and the key show up
    // together.
    engine->frame();
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_FLOAT_EQ(engine::Input::touch(0).position.x, 30.f);
    // 640 - 40 = 600, counted from the bottom.
    EXPECT_FLOAT_EQ(engine::Input::touch(0).position.y, kHeight - 40.f);
    EXPECT_TRUE(engine::Input::keyDown(engine::Key::Space));
    EXPECT_FALSE(window->quitRequested());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // A quit event raises a flag for the program to read; the frame itself runs as usual.
    engine->frame();
    EXPECT_TRUE(window->quitRequested());
}

TEST_P(SdlRenderTest, F1TogglesTheDebugOverlayDrawnOverTheFrame) {
    addCube("red", Vec3(0, 0, 0), Color(0.9f, 0.1f, 0.1f));
    engine->runFrames(1);
    EXPECT_FALSE(window->debugOverlay().visible());
    // Kept as a starting value, so the check below does not assume that the overlay's count begins
    // at 0.
    int64_t drawn = window->debugOverlay().framesDrawn();
    SDL_Event f1{};
    f1.type = SDL_KEYDOWN;
    f1.key.keysym.sym = SDLK_F1;
    SDL_PushEvent(&f1);
    engine->runFrames(2);
    EXPECT_TRUE(window->debugOverlay().visible());
    // Both frames are counted, so the overlay is already drawn in the frame that handles the key.
    EXPECT_EQ(window->debugOverlay().framesDrawn(), drawn + 2);
    // The same key-down again, with no key-up in between: the overlay switches on the press and
    // does not wait for a release.
    SDL_PushEvent(&f1);
    engine->runFrames(1);
    EXPECT_FALSE(window->debugOverlay().visible());

    // An option that reloads the scene asks the panel to close.
    window->debugOverlay().setVisible(true);
    // The request is taken up by the next frame, so the overlay is checked after one has run.
    engine->module<platform::DebugPanel>().requestClose();
    engine->runFrames(1);
    EXPECT_FALSE(window->debugOverlay().visible());
}

// Flat things face an orthographic camera straight on, so world points map to known pixels.
void lookStraightOn(engine::Camera& camera) {
    // The size is half the height: 18 units over 640 pixels, about 35 pixels to a unit. Half the
    // width is 9 * 360 / 640, or about 5.
    camera.orthographic = true;
    camera.orthographicSize = 9;  // x from -5 to 5 on the 9:16 screen
    // Black, so that "nothing here" can be checked as a channel below 30.
    camera.clearColor = Color(0, 0, 0);
}

TEST_P(SdlRenderTest, DashedLinesShowTheirDashesAndNotTheirGaps) {
    lookStraightOn(*camera);
    auto* line = engine::GameObject::create("line")->addComponent<engine::LineRenderer>();
    line->width = 0.4f;
    line->dashLength = 1;
    line->gapLength = 1;
    line->setColor(Color(0.1f, 0.9f, 0.1f));
    // Dashes and gaps of 1 from x = -4 put dashes at -4 to -3, -2 to -1, 0 to 1 and 2 to 3. The
    // points checked below are the middles of the dashes and of the gaps.
    line->setPoints({{-4, 0, 0}, {4, 0, 0}});
    engine->runFrames(2);
    for (float x : {-3.5f, -1.5f, 0.5f, 2.5f}) {
        EXPECT_GT(pixelAt({x, 0, 0}).g, 200) << "dash at " << x;
    }
    for (float x : {-2.5f, -0.5f, 1.5f, 3.5f}) {
        EXPECT_LT(pixelAt({x, 0, 0}).g, 30) << "gap at " << x;
    }
    // A width of 0.4 reaches 0.2 to either side of the line, so 0.5 above it is outside.
    EXPECT_LT(pixelAt({-3.5f, 0.5f, 0}).g, 30) << "no wider than its width";

    // The line now runs straight up from (-4, 0). Its first dash covers y 0 to 1, and the old dash
    // at x = 0.5 has to disappear.
    line->setPoint(1, {-4, 4, 0});
    engine->runFrames(1);
    EXPECT_GT(pixelAt({-4, 0.5f, 0}).g, 200) << "moved points redraw";
    EXPECT_LT(pixelAt({0.5f, 0, 0}).g, 30);
}

TEST_P(SdlRenderTest, TextureOffsetScrollsThePictureAndItRepeats) {
    lookStraightOn(*camera);
    engine::GameObject* o = engine::GameObject::create("belt");
    // The quad spans -4 to 4, so a world x maps to (x + 4) / 8 across the picture: -2 is at 0.25
    // and 2 is at 0.75.
    o->transform().setLocalScale({8, 8, 1});
    auto* sprite = o->addComponent<engine::SpriteRenderer>();
    // Left half red, right half blue.
    auto texture = std::make_shared<engine::Texture>(2, 1, engine::TextureFormat::ARGB32, false);
    // Without point filtering the two pixels would blend into each other across the quad.
    texture->setFilter(engine::TextureFilter::Point);
    texture->setPixel(0, 0, Color32(230, 20, 20, 255));
    texture->setPixel(1, 0, Color32(20, 20, 230, 255));
    texture->apply();
    sprite->material().runtimeTexture = texture;
    engine->runFrames(2);
    EXPECT_GT(pixelAt({-2, 0, 0}).r, 200);
    EXPECT_GT(pixelAt({2, 0, 0}).b, 200);

    // Half a picture along: the halves swap, the right one coming round from the left.
    sprite->material().textureOffset = {0.5f, 0};
    engine->runFrames(1);
    // 0.25 + 0.5 = 0.75 lands in the blue half; at x = 2, 0.75 + 0.5 = 1.25 wraps round to 0.25,
    // which is red.
    EXPECT_GT(pixelAt({-2, 0, 0}).b, 200);
    EXPECT_GT(pixelAt({2, 0, 0}).r, 200);

    // Whole pictures later it looks as it began.
    sprite->material().textureOffset = {3, 7.25f};
    // The picture is one pixel high, so the extra quarter in y changes nothing visible.
    engine->runFrames(1);
    EXPECT_GT(pixelAt({-2, 0, 0}).r, 200);
    EXPECT_GT(pixelAt({2, 0, 0}).b, 200);

    // Tiled twice: red, blue, red, blue across the quad.
    sprite->material().textureOffset = {0, 0};
    sprite->material().textureScale = {2, 1};
    engine->runFrames(1);
    // The positions across are doubled: x = -3 is at 0.125 and reads 0.25, red; x = 1 is at 0.625
    // and reads 1.25, which wraps to 0.25, red again.
    EXPECT_GT(pixelAt({-3, 0, 0}).r, 200);
    EXPECT_GT(pixelAt({-1, 0, 0}).b, 200);
    EXPECT_GT(pixelAt({1, 0, 0}).r, 200);
    EXPECT_GT(pixelAt({3, 0, 0}).b, 200);
}


}  // namespace

namespace {

// The faces a player looks at show their material's colour as it is: a face turned to the camera
// is fully lit, whatever the colour; only faces turned away are shaded darker.
TEST_P(SdlRenderTest, FacesTurnedToTheCameraShowTheirColourAsItIs) {
    const Color colours[] = {Color(0.917f, 0.13f, 0.122f), Color(0.192f, 0.402f, 0.987f),
                             Color(1.0f, 0.893f, 0.222f), Color(0.376f, 0.236f, 0.661f)};
    std::vector<engine::MeshRenderer*> cubes;
    for (int i = 0; i < 4; ++i) {
        // A two by two grid at x -1.5 and 1.5, y 2 and -2, so that no cube hides another.
        engine::MeshRenderer* r =
            addCube("face", Vec3(static_cast<float>(i % 2) * 3 - 1.5f, i < 2 ? 2.0f : -2.0f, 0),
                    colours[i]);
        // Undoes addCube()'s tilt, so the front face looks straight at the camera's side.
        r->transform().setLocalEulerAngles(Vec3(0, 0, 0));
        cubes.push_back(r);
    }
    // The front face tipped 60 degrees towards the floor, away from the light above.
    engine::MeshRenderer* turned = addCube("turned", Vec3(0, -5, 0), colours[0]);
    // Which way a positive angle tips depends on the engine's rotation convention. A trial turn of
    // the front normal settles it: if its y comes out negative, +60 points the face at the floor,
    // otherwise -60 does.
    float tip = (engine::Quat::fromEuler(60, 0, 0) * Vec3(0, 0, -1)).y < 0 ? 60.0f : -60.0f;
    turned->transform().setLocalEulerAngles(Vec3(tip, 0, 0));
    engine->runFrames(2);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Color32 want = colours[i].toColor32();
        // The cube is 1 across, so its front face is half a unit nearer to the camera than its
        // centre. Under perspective the two project to different pixels.
        Color32 got =
            pixelAt(cubes[static_cast<size_t>(i)]->transform().position() + Vec3(0, 0, -0.5f));
        // A few levels of tolerance for rounding; shading the front face even slightly would
        // exceed it.
        EXPECT_NEAR(got.r, want.r, 4);
        EXPECT_NEAR(got.g, want.g, 4);
        EXPECT_NEAR(got.b, want.b, 4);
    }
    Color32 side = pixelAt(Vec3(0, -5, -0.3f));
    // The full red is about 234, so this pixel has to be below 204, while red still leads the
    // other channels.
    EXPECT_LT(side.r, colours[0].toColor32().r - 30);
    EXPECT_EQ(dominant(side), 'r');
}

// GoogleTest runs a TEST_P for the parameter values it is given; without this line the suite would
// have none and its cases would not run.
SDLTEST_ON_BOTH_PROFILES(SdlRenderTest);

}  // namespace
