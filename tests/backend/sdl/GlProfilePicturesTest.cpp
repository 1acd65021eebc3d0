// The same scene drawn on desktop GL and on GL ES comes out the same: the model gallery (meshes,
// particles, world labels) and a level of the game (board, screen UI, sprites, text), at a phone's
// portrait and at landscape, with fixed frame times and a fixed seed so both runs see one scene.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/GalleryScene.h"
#include "backend/sdl/OffscreenGl.h"
#include "backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/prefs/PrefStore.h"
#include "scenes/SceneCatalog.h"
#include "support/TempDir.h"

namespace {

using backend::GlProfile;

struct Scene {
    const char* name;
    int buildIndex;
    int width, height;
};

// Draws `frames` frames of a scene from a fresh store and returns the last picture; empty with
// the reason in `why` when there is no context of that profile. Every frame but the last is
// handed to the render thread without waiting for it (when `renderThread`).
backend::Screenshot draw(const Scene& scene, GlProfile gl, int frames, std::string& why,
                         bool renderThread = true) {
    testsupport::TempDir data("gl-pictures");
    engine::PrefStore::open(data.path());
    backend::SdlBackendOptions o;
    o.width = scene.width;
    o.height = scene.height;
    o.gl = gl;
    o.fixedFrameDelta = 1.0f / 60.0f;
    o.renderThread = renderThread;
    backend::Screenshot shot;
    if (auto window = sdltest::openOffscreenBackend(o, why)) {
        EXPECT_EQ(window->contextProfile(), gl) << "the context is of the profile asked for";
        EXPECT_EQ(window->drawsOnRenderThread(), renderThread);
        // The render thread owns the context: nothing is left current for the game's thread.
        EXPECT_EQ(SDL_GL_GetCurrentContext() == nullptr, renderThread);
        auto e = std::make_unique<engine::Engine>(window.get());
        engine::Random::seed(20261225u);
        scenes::SceneCatalog::registerAll(*e);
        e->registerScene(app::GalleryScene::kBuildIndex, "Gallery", &app::GalleryScene::build);
        e->loadScene(scene.buildIndex);
        e->runFrames(frames - 1);
        window->setKeepFrames(true);
        e->frame();
        shot = window->lastFrame();
        e.reset();
    }
    engine::PrefStore::close();
    return shot;
}

// Share of pixels where some channel differs by more than `tolerance`.
double differingShare(const backend::Screenshot& a, const backend::Screenshot& b, int tolerance) {
    const auto& pa = a.pixels();
    const auto& pb = b.pixels();
    size_t differing = 0;
    for (size_t i = 0; i + 3 < pa.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c) {
            if (std::abs(int(pa[i + c]) - int(pb[i + c])) > tolerance) {
                ++differing;
                break;
            }
        }
    }
    return static_cast<double>(differing) / static_cast<double>(pa.size() / 4);
}

// Share of pixels unlike the bottom-left one: a picture of a scene, not a cleared screen.
double drawnShare(const backend::Screenshot& s) {
    const auto& p = s.pixels();
    size_t unlike = 0;
    for (size_t i = 0; i + 3 < p.size(); i += 4) {
        if (std::abs(int(p[i]) - p[0]) + std::abs(int(p[i + 1]) - p[1]) +
                std::abs(int(p[i + 2]) - p[2]) >
            24) {
            ++unlike;
        }
    }
    return static_cast<double>(unlike) / static_cast<double>(p.size() / 4);
}

class GlProfilePicturesTest : public ::testing::TestWithParam<Scene> {};

TEST_P(GlProfilePicturesTest, DesktopAndEsDrawTheSamePicture) {
    const Scene& scene = GetParam();
    constexpr int kFrames = 40;
    std::string why;
    backend::Screenshot core = draw(scene, GlProfile::Core, kFrames, why);
    ASSERT_FALSE(core.empty()) << why;
    backend::Screenshot es = draw(scene, GlProfile::Es, kFrames, why);
    ASSERT_FALSE(es.empty()) << why;
    ASSERT_EQ(es.width(), core.width());
    ASSERT_EQ(es.height(), core.height());

    EXPECT_GT(drawnShare(core), 0.03) << "the scene shows on the screen";
    // Per channel within 2 on all but one pixel in a thousand.
    EXPECT_LE(differingShare(core, es, 2), 0.001);
    // And the check sees a difference where there is one: the ES picture a few frames on.
    backend::Screenshot later = draw(scene, GlProfile::Es, kFrames + 30, why);
    ASSERT_FALSE(later.empty()) << why;
    EXPECT_GT(differingShare(core, later, 2), 0.001);
}

// GL calls recorded on the game thread and replayed on the render thread draw exactly what the
// game thread draws making them itself, on both profiles.
TEST_P(GlProfilePicturesTest, TheRenderThreadDrawsWhatTheGameThreadDraws) {
    const Scene& scene = GetParam();
    constexpr int kFrames = 40;
    for (GlProfile gl : {GlProfile::Core, GlProfile::Es}) {
        std::string why;
        backend::Screenshot threaded = draw(scene, gl, kFrames, why, true);
        ASSERT_FALSE(threaded.empty()) << why;
        backend::Screenshot direct = draw(scene, gl, kFrames, why, false);
        ASSERT_FALSE(direct.empty()) << why;
        ASSERT_EQ(threaded.width(), direct.width());
        ASSERT_EQ(threaded.height(), direct.height());
        EXPECT_GT(drawnShare(threaded), 0.03) << glContextName(gl);
        EXPECT_EQ(differingShare(threaded, direct, 0), 0.0) << glContextName(gl);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, GlProfilePicturesTest,
    ::testing::Values(Scene{"GalleryPortrait", app::GalleryScene::kBuildIndex, 360, 640},
                      Scene{"GalleryLandscape", app::GalleryScene::kBuildIndex, 640, 360},
                      Scene{"LevelPortrait", scenes::SceneCatalog::kNormalLevel, 360, 640},
                      Scene{"LevelLandscape", scenes::SceneCatalog::kNormalLevel, 640, 360}),
    [](const ::testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });

}  // namespace
