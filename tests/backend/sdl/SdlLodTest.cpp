// The window renderer's choice of level of detail: an object drawn small on screen uses the
// simplest of its mesh's lods whose threshold its projected size is under, with the same
// materials, and every level goes to the GPU once.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "backend/sdl/OffscreenGl.h"
#include "backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/models/ModelLibrary.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::MeshPtr;
using engine::ModelDetail;
using engine::ModelKind;
using engine::ModelLibrary;
using engine::Vec3;

constexpr int kWidth = 360;
constexpr int kHeight = 640;
// Our own thresholds, so the cases do not follow the library's tuning.
constexpr float kMediumBelow = 100.0f;
constexpr float kLowBelow = 50.0f;

class SdlLodTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        window = sdltest::openOffscreenBackend(kWidth, kHeight, why);
        ASSERT_TRUE(window) << why;
        window->setKeepFrames(true);
        engine = std::make_unique<engine::Engine>(window.get());

        engine::GameObject* cam = engine::GameObject::create("Main Camera");
        cam->setTag(engine::Camera::kMainTag);
        camera = cam->addComponent<engine::Camera>();
        camera->fieldOfView = 60.0f;
        camera->clearColor = Color(0.1f, 0.1f, 0.1f);

        // An unrotated unit cube: its bounding sphere is sqrt(3) across, so under this 60-degree
        // lens it covers 960 / distance pixels of the 640-pixel-high screen.
        medium = ModelLibrary::build(ModelKind::Cube, ModelDetail::Medium);
        low = ModelLibrary::build(ModelKind::Cube, ModelDetail::Low);
        cube = ModelLibrary::build(ModelKind::Cube, ModelDetail::Full);
        cube->lods = {{kMediumBelow, medium}, {kLowBelow, low}};
        object = engine::GameObject::create("cube");
        renderer = object->addComponent<engine::MeshRenderer>();
        renderer->mesh = cube;
        engine::Material body, plate;
        body.color = Color(0.9f, 0.1f, 0.1f);
        plate.color = Color(0.1f, 0.85f, 0.1f);
        renderer->materials = {body, plate};
    }
    void TearDown() override {
        engine.reset();
        window.reset();
    }

    // Camera on the -z side of the cube, looking at it.
    void viewFrom(float distance) { camera->transform().setPosition(Vec3(0, 0, -distance)); }
    const backend::GlRenderer::Stats& drawn() const { return window->renderer().stats(); }
    int levelDrawn() const {
        const auto& levels = drawn().objectsByLevel;
        int level = -1, count = 0;
        for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
            if (levels[static_cast<size_t>(i)] > 0) {
                level = i;
                count += levels[static_cast<size_t>(i)];
            }
        }
        return count == 1 ? level : -1;
    }
    size_t trianglesOf(int level) const {
        const engine::Mesh* meshes[] = {cube.get(), medium.get(), low.get()};
        return meshes[level]->triangleCount();
    }

    std::unique_ptr<backend::SdlBackend> window;
    std::unique_ptr<engine::Engine> engine;
    engine::Camera* camera = nullptr;
    MeshPtr cube, medium, low;
    engine::GameObject* object = nullptr;
    engine::MeshRenderer* renderer = nullptr;
};

struct LevelCase {
    const char* name;
    bool orthographic;
    float distance;  // of the camera; for an orthographic one, its half height
    float scale;     // of the cube
    // An explicit 20-degree projection, while the fieldOfView field still says 60.
    bool narrowCustomLens;
    int level;  // 0 full, 1 medium, 2 low
};

class SdlLodLevels : public SdlLodTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(SdlLodLevels, DrawsTheSimplestLevelItsProjectedSizeIsUnder) {
    const LevelCase& c = GetParam();
    if (c.orthographic) {
        camera->orthographic = true;
        camera->orthographicSize = c.distance;
        viewFrom(10.0f);
    } else {
        viewFrom(c.distance);
    }
    if (c.narrowCustomLens) {
        camera->setProjectionMatrix(engine::Mat4::perspective(
            20.0f, static_cast<float>(kWidth) / kHeight, camera->nearClip, camera->farClip));
    }
    object->transform().setLocalScale(Vec3(c.scale, c.scale, c.scale));
    engine->runFrames(2);
    EXPECT_EQ(levelDrawn(), c.level);
    EXPECT_EQ(static_cast<size_t>(drawn().triangles), trianglesOf(c.level));
}

INSTANTIATE_TEST_SUITE_P(
    Lens, SdlLodLevels,
    ::testing::Values(
        // 960 / distance pixels.
        LevelCase{"NearIsFull", false, 5.0f, 1.0f, false, 0},            // 192 px
        LevelCase{"MiddleIsMedium", false, 12.0f, 1.0f, false, 1},       // 80 px
        LevelCase{"FarIsLow", false, 30.0f, 1.0f, false, 2},             // 32 px
        LevelCase{"ScaledUpFarIsMedium", false, 30.0f, 3.0f, false, 1},  // 96 px
        // Element [1][1] of the explicit matrix: 1 / tan(10 degrees) makes it 262 px.
        LevelCase{"CustomNarrowLensIsFull", false, 12.0f, 1.0f, true, 0},
        // 554 / half height pixels, whatever the distance.
        LevelCase{"OrthographicCloseUpIsFull", true, 3.0f, 1.0f, false, 0},   // 185 px
        LevelCase{"OrthographicMiddleIsMedium", true, 8.0f, 1.0f, false, 1},  // 69 px
        LevelCase{"OrthographicWideIsLow", true, 20.0f, 1.0f, false, 2}),     // 28 px
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

TEST_F(SdlLodTest, EachLevelIsUploadedOnceAndSwitchingCreatesNoGlObjects) {
    const backend::GpuMeshCache& cache = window->renderer().meshCache();
    const float distances[] = {5.0f, 12.0f, 30.0f};
    for (float d : distances) {
        viewFrom(d);
        engine->runFrames(2);
    }
    EXPECT_EQ(cache.uploads(), 3);
    int64_t objects = cache.objectsCreated();
    for (int round = 0; round < 3; ++round) {
        for (float d : {30.0f, 5.0f, 12.0f}) {
            viewFrom(d);
            engine->runFrames(1);
        }
    }
    EXPECT_EQ(cache.uploads(), 3);
    EXPECT_EQ(cache.objectsCreated(), objects);

    // A changed lod goes up again, once.
    low->markChanged();
    viewFrom(30.0f);
    engine->runFrames(3);
    EXPECT_EQ(levelDrawn(), 2);
    EXPECT_EQ(cache.uploads(), 4);
    EXPECT_EQ(cache.objectsCreated(), objects);
}

TEST_F(SdlLodTest, ALodThatDoesNotMatchTheSubMeshesIsPassedOver) {
    // One sub-mesh where the cube has two: its materials would not line up.
    auto single = std::make_shared<engine::Mesh>(*low);
    single->subMeshes.resize(1);
    cube->lods = {{kMediumBelow, single}, {kLowBelow, low}};
    viewFrom(12.0f);  // 80 px: only under the mismatched one
    engine->runFrames(2);
    EXPECT_EQ(levelDrawn(), 0);
    viewFrom(30.0f);  // 32 px: under both
    engine->runFrames(2);
    EXPECT_EQ(levelDrawn(), 2);
}

// Levels made on first use: drawing the object near makes none, far makes only the level drawn.
TEST_F(SdlLodTest, DeferredLevelsAreMadeOnlyWhenTheyAreDrawn) {
    int mediumMade = 0, lowMade = 0;
    auto makeMedium = [&] {
        ++mediumMade;
        return medium;
    };
    auto makeLow = [&] {
        ++lowMade;
        return low;
    };
    cube->lods = {engine::MeshLod::deferred(kMediumBelow, makeMedium),
                  engine::MeshLod::deferred(kLowBelow, makeLow)};
    viewFrom(5.0f);  // 192 px
    engine->runFrames(2);
    EXPECT_EQ(levelDrawn(), 0);
    EXPECT_EQ(mediumMade + lowMade, 0);
    viewFrom(30.0f);  // 32 px: under both thresholds, the simplest is drawn
    engine->runFrames(2);
    EXPECT_EQ(levelDrawn(), 2);
    EXPECT_EQ(static_cast<size_t>(drawn().triangles), trianglesOf(2));
    EXPECT_EQ(lowMade, 1);
    EXPECT_EQ(mediumMade, 0);
    viewFrom(12.0f);  // 80 px
    engine->runFrames(2);
    EXPECT_EQ(levelDrawn(), 1);
    EXPECT_EQ(mediumMade, 1);
    EXPECT_EQ(lowMade, 1);
}

TEST_F(SdlLodTest, EachCameraPicksItsOwnLevel) {
    viewFrom(5.0f);
    engine::GameObject* far = engine::GameObject::create("Far Camera");
    auto* second = far->addComponent<engine::Camera>();
    second->fieldOfView = 60.0f;
    second->depth = 1.0f;
    far->transform().setPosition(Vec3(0, 0, -30.0f));
    engine->runFrames(2);
    const auto& levels = drawn().objectsByLevel;
    EXPECT_EQ(levels[0], 1);
    EXPECT_EQ(levels[1], 0);
    EXPECT_EQ(levels[2], 1);
}

TEST_F(SdlLodTest, TheSimplestLevelKeepsBothTones) {
    viewFrom(30.0f);
    engine->runFrames(2);
    ASSERT_EQ(levelDrawn(), 2);
    // The cube's face is about 18 px across: a plate in the second colour framed by the body.
    Vec3 centre = camera->worldToScreenPoint(Vec3(0, 0, 0));
    int red = 0, green = 0;
    for (int y = -16; y <= 16; ++y) {
        for (int x = -16; x <= 16; ++x) {
            Color32 p = window->lastFrame().pixel(static_cast<int>(centre.x) + x,
                                                  static_cast<int>(centre.y) + y);
            red += p.r > p.g + 60 && p.r > p.b + 60 ? 1 : 0;
            green += p.g > p.r + 60 && p.g > p.b + 60 ? 1 : 0;
        }
    }
    EXPECT_GT(green, 150);
    EXPECT_GT(red, 60);
}

}  // namespace

namespace {

// Objects wholly outside the camera's view are skipped before any level is chosen; one that only
// pokes into the view from beside it is still drawn.
TEST_F(SdlLodTest, ObjectsOutsideTheViewAreNotDrawn) {
    viewFrom(5.0f);
    struct Case {
        const char* name;
        Vec3 position;
        bool drawn;
    };
    for (const Case& c :
         {Case{"in front", Vec3(0, 0, 0), true}, Case{"behind the camera", Vec3(0, 0, -12), false},
          Case{"far to the side", Vec3(40, 0, 0), false},
          Case{"past the far plane", Vec3(0, 0, 2000), false},
          Case{"just over the left edge", Vec3(-2.5f, 0, 0), true}}) {
        object->transform().setPosition(c.position);
        engine->runFrames(1);
        EXPECT_EQ(drawn().culled, c.drawn ? 0 : 1) << c.name;
        EXPECT_EQ(drawn().triangles > 0, c.drawn) << c.name;
    }
}

}  // namespace
