// Frames drawn offscreen (no display, no vsync) on Mesa's software rasteriser: the window backend
// keeps the frames the rasteriser has not finished to a small bound, so memory stays flat
// however many frames a screenshot or a script asks for.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "backend/sdl/OffscreenGl.h"
#include "backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/models/ModelLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::Color;
using engine::Vec3;

// Resident memory of this process in kB, from /proc/self/status; -1 where that is not readable.
long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

class SdlFramePacingTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    void SetUp() override {
        std::string why;
        window = sdltest::openOffscreenBackend(kWidth, kHeight, why);
        ASSERT_TRUE(window) << why;
        ASSERT_TRUE(window->offscreen());
        engine = std::make_unique<engine::Engine>(window.get());

        engine::GameObject* cam = engine::GameObject::create("Main Camera");
        cam->setTag(engine::Camera::kMainTag);
        cam->addComponent<engine::Camera>()->clearColor = Color(0.1f, 0.1f, 0.1f);
        cam->transform().setLocalPosition(Vec3(0, 0, -12));
        // A board's worth of pieces and a screen-wide panel, so each frame is real work for the
        // rasteriser.
        for (int i = 0; i < 100; ++i) {
            engine::GameObject* o = engine::GameObject::create("piece");
            o->transform().setLocalPosition(
                Vec3(static_cast<float>(i % 10) - 4.5f, static_cast<float>(i / 10) - 4.5f, 0));
            auto* r = o->addComponent<engine::MeshRenderer>();
            r->mesh = engine::ModelLibrary::get(engine::ModelKind::Cube);
            engine::Material m;
            m.color = Color(0.2f + 0.08f * static_cast<float>(i % 10), 0.4f, 0.7f);
            r->materials = {m};
        }
        engine::GameObject* canvas = engine::GameObject::create("Canvas");
        canvas->addComponent<engine::Canvas>();
        canvas->addComponent<engine::RectTransform>();
        engine::GameObject* panel = engine::GameObject::create("Panel", &canvas->transform());
        auto* rt = panel->addComponent<engine::RectTransform>();
        rt->setAnchors(engine::Vec2(0, 0), engine::Vec2(1, 1));
        panel->addComponent<engine::Image>()->setColor(Color(1, 1, 1, 0.3f));
    }
    void TearDown() override {
        engine.reset();
        window.reset();
    }

    std::unique_ptr<backend::SdlBackend> window;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(SdlFramePacingTest, ResidentMemoryStaysFlatOverManyUnpacedFrames) {
    // Warm up: caches, mesh uploads and the driver's own pools reach their size.
    engine->runFrames(30);
    long before = residentKb();
    ASSERT_GT(before, 0) << "no VmRSS in /proc/self/status";
    constexpr int kFrames = 200;
    for (int i = 0; i < kFrames; ++i) {
        engine->frame();
        ASSERT_LE(window->framesInFlight(), backend::SdlBackend::kMaxFramesInFlight);
    }
    long grownKb = residentKb() - before;
    // Unbounded, every frame the rasteriser had not finished stayed queued (one or two megabytes
    // each here); bounded, only allocator noise is left.
    EXPECT_LT(grownKb, 32 * 1024) << "resident memory grew " << grownKb / 1024 << " MB over "
                                  << kFrames << " frames";
    EXPECT_EQ(window->framesDrawn(), 30 + kFrames);
}

}  // namespace
