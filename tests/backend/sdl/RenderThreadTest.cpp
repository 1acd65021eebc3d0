// The render thread that owns the window's GL context, the GL call lists it replays, and the
// window backend's life with it: opening, closing, resizing and drawing with the game thread
// running a frame ahead.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backend/sdl/GlCommandList.h"
#include "backend/sdl/OffscreenGl.h"
#include "backend/sdl/RenderThread.h"
#include "backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/models/ModelLibrary.h"

namespace {

using backend::GlCommandList;
using backend::GlProfile;
using backend::RenderThread;

constexpr int kW = 64;
constexpr int kH = 48;

// The colour of one pixel of the current framebuffer.
std::array<uint8_t, 4> pixel(int x, int y) {
    std::array<uint8_t, 4> p{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return p;
}

class RenderThreadTest : public ::testing::TestWithParam<GlProfile> {
  protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(gl.open("render thread", kW, kH, why, GetParam())) << why;
    }
    sdltest::OffscreenContext gl;
};

TEST_P(RenderThreadTest, WorkRunsInOrderWhereTheContextIsCurrent) {
    SDL_GL_MakeCurrent(gl.window(), nullptr);
    RenderThread thread;
    ASSERT_TRUE(thread.start(gl.window(), gl.context()));
    ASSERT_TRUE(thread.running());
    EXPECT_FALSE(thread.onThread());

    std::vector<int> order;
    std::thread::id ranOn;
    SDL_GLContext current = nullptr;
    struct Step {
        std::vector<int>* order;
        int value;
    };
    Step steps[] = {{&order, 1}, {&order, 2}, {&order, 3}};
    for (Step& s : steps) {
        thread.submit([](void* p) {
            auto* step = static_cast<Step*>(p);
            step->order->push_back(step->value);
        }, &s);
    }
    // A call made now waits for the frames handed over before, then for itself.
    thread.now([&] {
        order.push_back(4);
        ranOn = std::this_thread::get_id();
        current = SDL_GL_GetCurrentContext();
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
    });
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_EQ(current, gl.context());
    EXPECT_GT(thread.cpuSeconds(), 0.0);

    thread.stop();
    EXPECT_FALSE(thread.running());
    EXPECT_EQ(thread.cpuSeconds(), 0.0);
    // The thread let the context go: it is this thread's again, with the picture drawn there.
    ASSERT_EQ(SDL_GL_MakeCurrent(gl.window(), gl.context()), 0);
    EXPECT_EQ(pixel(kW / 2, kH / 2), (std::array<uint8_t, 4>{0, 255, 0, 255}));
}

TEST_P(RenderThreadTest, WithoutAThreadWorkRunsRightHere) {
    RenderThread thread;
    std::thread::id ranOn;
    thread.now([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    int ran = 0;
    thread.submit([](void* p) { ++*static_cast<int*>(p); }, &ran);
    EXPECT_EQ(ran, 1);
    thread.waitIdle();  // nothing to wait for
}

// A recorded list changes nothing until it is replayed, then does what the direct calls do.
TEST_P(RenderThreadTest, RecordedCallsTakeEffectOnlyWhenReplayed) {
    GlCommandList list;
    EXPECT_FALSE(list.recording());
    list.clearColor(0.0f, 0.0f, 1.0f, 1.0f);
    list.clear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(list.commandCount(), 0u) << "direct calls are not kept";
    EXPECT_EQ(pixel(1, 1), (std::array<uint8_t, 4>{0, 0, 255, 255}));

    list.beginRecording();
    list.viewport(0, 0, kW / 2, kH);
    GLint viewport[4] = {};
    list.currentViewport(viewport);
    EXPECT_EQ(viewport[2], kW / 2) << "the recorded viewport, not the context's";
    list.enable(GL_SCISSOR_TEST);
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    list.clearColor(red[0], red[1], red[2], red[3]);
    glScissor(0, 0, kW / 2, kH);
    list.clear(GL_COLOR_BUFFER_BIT);
    list.disable(GL_SCISSOR_TEST);
    EXPECT_EQ(list.commandCount(), 5u);
    glFinish();
    EXPECT_EQ(pixel(1, 1), (std::array<uint8_t, 4>{0, 0, 255, 255})) << "nothing drawn yet";

    list.execute();
    EXPECT_EQ(pixel(1, 1), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(kW - 2, 1), (std::array<uint8_t, 4>{0, 0, 255, 255})) << "outside the scissor";
    GLint real[4] = {};
    glGetIntegerv(GL_VIEWPORT, real);
    EXPECT_EQ(real[2], kW / 2);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Buffer data is copied when recorded: changing the source afterwards changes nothing.
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    float data[4] = {1, 2, 3, 4};
    list.beginRecording();
    list.bindBuffer(GL_ARRAY_BUFFER, buffer);
    list.bufferStorage(GL_ARRAY_BUFFER, sizeof(data), GL_STATIC_DRAW);
    list.bufferSubData(GL_ARRAY_BUFFER, 0, sizeof(data), data);
    data[0] = 99;
    GLint kept[4] = {};
    list.currentViewport(kept);
    EXPECT_EQ(kept[2], kW / 2) << "a new recording starts with the viewport the last one left";
    list.execute();
    float back[4] = {};
    void* mapped = glMapBufferRange(GL_ARRAY_BUFFER, 0, sizeof(back), GL_MAP_READ_BIT);
    ASSERT_NE(mapped, nullptr);
    std::memcpy(back, mapped, sizeof(back));
    glUnmapBuffer(GL_ARRAY_BUFFER);
    EXPECT_EQ(back[0], 1.0f);
    EXPECT_EQ(back[3], 4.0f);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(1, &buffer);

    // Before any viewport is recorded there is nothing to answer with but zeros: the context
    // may belong to another thread.
    GlCommandList fresh;
    fresh.beginRecording();
    GLint none[4] = {1, 1, 1, 1};
    fresh.currentViewport(none);
    EXPECT_EQ(none[2], 0);
    EXPECT_EQ(none[3], 0);
}

SDLTEST_ON_BOTH_PROFILES(RenderThreadTest);

// The whole window backend with its render thread.
class SdlRenderThreadTest : public ::testing::TestWithParam<GlProfile> {
  protected:
    void SetUp() override {
        std::string why;
        window = sdltest::openOffscreenBackend(360, 640, why, GetParam());
        ASSERT_TRUE(window) << why;
        ASSERT_TRUE(window->drawsOnRenderThread());
        engine = std::make_unique<engine::Engine>(window.get());
        engine::GameObject* cam = engine::GameObject::create("Main Camera");
        cam->setTag(engine::Camera::kMainTag);
        cam->addComponent<engine::Camera>()->clearColor = engine::Color(0.1f, 0.1f, 0.1f);
        cam->transform().setLocalPosition(engine::Vec3(0, 0, -10));
        engine::GameObject* cube = engine::GameObject::create("cube");
        auto* r = cube->addComponent<engine::MeshRenderer>();
        r->mesh = engine::ModelLibrary::get(engine::ModelKind::Cube);
        engine::Material m;
        m.color = engine::Color(0.9f, 0.1f, 0.1f);
        r->materials = {m};
    }
    void TearDown() override {
        engine.reset();
        window.reset();
    }
    // The centre pixel of a frame kept after some frames handed over without waiting.
    engine::Color32 centreAfterFrames(int frames) {
        window->setKeepFrames(false);
        engine->runFrames(frames);
        window->setKeepFrames(true);
        engine->frame();
        const backend::Screenshot& s = window->lastFrame();
        return s.pixel(s.width() / 2, s.height() / 2);
    }

    std::unique_ptr<backend::SdlBackend> window;
    std::unique_ptr<engine::Engine> engine;
};

TEST_P(SdlRenderThreadTest, FramesAreDrawnAheadOfTheGameAndCloseAndOpenAgain) {
    engine::Color32 c = centreAfterFrames(10);
    EXPECT_GT(c.r, 150);
    EXPECT_LT(c.g, 80);
    EXPECT_EQ(window->framesDrawn(), 11);
    EXPECT_LE(window->framesInFlight(), backend::SdlBackend::kMaxFramesInFlight);
    EXPECT_GT(window->renderThreadCpuSeconds(), 0.0);

    // Closing with a frame still handed over, then opening again, draws as before.
    window->setKeepFrames(false);
    engine->frame();
    window->close();
    EXPECT_FALSE(window->drawsOnRenderThread());
    ASSERT_TRUE(window->open()) << window->error();
    ASSERT_TRUE(window->drawsOnRenderThread());
    c = centreAfterFrames(3);
    EXPECT_GT(c.r, 150);
    EXPECT_LT(c.g, 80);
}

TEST_P(SdlRenderThreadTest, AResizedWindowDrawsAtItsNewSize) {
    centreAfterFrames(2);
    SDL_SetWindowSize(window->window(), 300, 500);
    engine::Color32 c = centreAfterFrames(3);
    EXPECT_EQ(window->screenWidth(), 300);
    EXPECT_EQ(window->screenHeight(), 500);
    EXPECT_EQ(window->lastFrame().width(), 300);
    EXPECT_EQ(window->lastFrame().height(), 500);
    EXPECT_GT(c.r, 150);
}

SDLTEST_ON_BOTH_PROFILES(SdlRenderThreadTest);

}  // namespace
