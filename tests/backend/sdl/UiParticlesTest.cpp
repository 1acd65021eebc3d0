// Particle effects drawn on a real GL context (SDL's offscreen driver, Mesa's software
// rasteriser): soft discs of their world size facing the camera, fading with their alpha, hidden by
// the scene, gone once the effect has stopped and its particles have died.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "backend/sdl/GlApi.h"
#include "backend/sdl/OffscreenGl.h"
#include "backend/sdl/UiRenderer.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mat4.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Mat4;
using engine::Vec3;

constexpr int kW = 270;
constexpr int kH = 480;
constexpr float kFov = 60.0f;
constexpr float kDistance = 10.0f;  // from the camera to the origin

struct Pixel {
    int r, g, b;
};

// Every case runs on desktop GL and on GL ES.
class UiParticlesTest : public ::testing::TestWithParam<backend::GlProfile> {
  protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(gl_.open("particles test", kW, kH, why, GetParam())) << why;

        headless_ = std::make_unique<backend::HeadlessBackend>(kW, kH);
        engine_ = std::make_unique<engine::Engine>(headless_.get());
        ASSERT_TRUE(ui_.init());
        proj_ = Mat4::perspective(kFov, static_cast<float>(kW) / kH, 0.1f, 100.0f);
        view_ = Mat4::lookAt(Vec3(0, 0, -kDistance), Vec3());
    }
    void TearDown() override {
        ui_.shutdown();
        engine_.reset();
        gl_.close();
    }

    // One still particle of `size` world units at `at`, living `life` seconds; emitted by the
    // next frame.
    engine::ParticleEffect* burst(Vec3 at, Color color, float size, float life = 0.5f,
                                  bool fade = false) {
        GameObject* o = GameObject::create("Burst");
        o->transform().setPosition(at);
        auto* fx = o->addComponent<engine::ParticleEffect>();
        fx->burstCount = 1;
        fx->radius = 0.0f;
        fx->startSpeed = {0.0f, 0.0f};
        fx->startSize = {size, size};
        fx->lifetime = {life, life};
        fx->startColorMin = fx->startColorMax = color;
        fx->fadeOut = fade;
        fx->play();
        return fx;
    }

    void draw(float clearDepth = 1.0f) {
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0.05f, 0.05f, 0.1f, 1.0f);
        glClearDepthf(clearDepth);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ui_.drawParticles(view_, proj_);
        pixels_.assign(static_cast<size_t>(kW) * kH * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // So many pixels right of and above the middle of the screen.
    Pixel fromCentre(float dx, float dy) const {
        int x = std::clamp(kW / 2 + static_cast<int>(std::lround(dx)), 0, kW - 1);
        int y = std::clamp(kH / 2 + static_cast<int>(std::lround(dy)), 0, kH - 1);
        const uint8_t* p = &pixels_[(static_cast<size_t>(y) * kW + x) * 4];
        return {p[0], p[1], p[2]};
    }
    int litPixels() const {
        int n = 0;
        for (size_t i = 0; i < pixels_.size(); i += 4) {
            n += pixels_[i] + pixels_[i + 1] + pixels_[i + 2] > 120;
        }
        return n;
    }
    // Radius on screen, in pixels, of a disc `size` across at `distance` in front of the camera.
    static float radiusPixels(float size, float distance) {
        float halfHeight = distance * std::tan(kFov * 0.5f * 3.14159265f / 180.0f);
        return size * 0.5f / halfHeight * kH * 0.5f;
    }
    static bool red(Pixel p) { return p.r > 200 && p.g < 40 && p.b < 60; }
    static bool green(Pixel p) { return p.g > 200 && p.r < 40 && p.b < 60; }
    static bool dark(Pixel p) { return p.r < 30 && p.g < 30 && p.b < 40; }

    sdltest::OffscreenContext gl_;
    std::unique_ptr<backend::HeadlessBackend> headless_;
    std::unique_ptr<engine::Engine> engine_;
    backend::UiRenderer ui_;
    Mat4 view_, proj_;
    std::vector<uint8_t> pixels_;
};

TEST_P(UiParticlesTest, ParticleIsARoundDiscOfItsWorldSizeFacingTheCamera) {
    burst(Vec3(), Color::red(), 2.0f);
    engine_->frame();
    const float r = radiusPixels(2.0f, kDistance);
    struct Case {
        const char* name;
        Vec3 eye;
    };
    // Every camera sees the same disc: a flat quad would turn edge-on to the side and top ones.
    const Case cases[] = {
        {"front", Vec3(0, 0, -kDistance)},
        {"side", Vec3(kDistance, 0, 0)},
        {"above at a slant", Vec3(0, kDistance * 0.8f, -kDistance * 0.6f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view_ = Mat4::lookAt(c.eye, Vec3());
        draw();
        EXPECT_TRUE(red(fromCentre(0, 0)));
        for (Vec3 d : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 1, 0), Vec3(0, -1, 0)}) {
            EXPECT_TRUE(red(fromCentre(d.x * r * 0.75f, d.y * r * 0.75f)));
            EXPECT_TRUE(dark(fromCentre(d.x * r * 1.15f, d.y * r * 1.15f)));
        }
        // Round, not square: the quad's corners stay clear.
        EXPECT_TRUE(dark(fromCentre(r * 0.8f, r * 0.8f)));
        EXPECT_TRUE(dark(fromCentre(-r * 0.8f, -r * 0.8f)));
        EXPECT_EQ(ui_.stats().items, 1);
        EXPECT_EQ(ui_.stats().drawCalls, 1);
    }
}

TEST_P(UiParticlesTest, FadingParticleDimsWithItsAlpha) {
    burst(Vec3(), Color::red(), 2.0f, 1.0f, true);
    engine_->frame();
    draw();
    EXPECT_TRUE(red(fromCentre(0, 0)));
    engine_->runFrames(30);  // half its life
    draw();
    Pixel p = fromCentre(0, 0);
    EXPECT_GT(p.r, 90);
    EXPECT_LT(p.r, 170);
    EXPECT_LT(p.g, 30);
}

TEST_P(UiParticlesTest, SceneHidesParticlesAndParticlesHideNothing) {
    // A green disc nearer the camera whose clear corner lies over the red disc's middle: drawn
    // first, it must not cut a square out of the red one.
    burst(Vec3(-0.85f, -0.85f, -2.0f), Color::green(), 2.0f);
    burst(Vec3(), Color::red(), 2.0f);
    engine_->frame();
    draw();
    EXPECT_TRUE(red(fromCentre(0, 0)));
    const float toGreen = -0.85f / 8.0f / std::tan(kFov * 0.5f * 3.14159265f / 180.0f) * kH * 0.5f;
    EXPECT_TRUE(green(fromCentre(toGreen, toGreen)));

    // Depth already at the near plane stands for a scene in front of everything.
    draw(0.0f);
    EXPECT_EQ(litPixels(), 0);
}

TEST_P(UiParticlesTest, NothingIsDrawnForStoppedDisabledOrInactiveEffects) {
    struct Case {
        const char* name;
        void (*turnOff)(engine::ParticleEffect&);
        int frames;
        bool stillShows;
    };
    // Stopping ends emission only: particles still alive keep showing until they die.
    const Case cases[] = {
        {"stopped, particles alive", [](engine::ParticleEffect& fx) { fx.stop(); }, 1, true},
        {"stopped, particles lived out", [](engine::ParticleEffect& fx) { fx.stop(); }, 40, false},
        {"disabled", [](engine::ParticleEffect& fx) { fx.setEnabled(false); }, 1, false},
        {"inactive object", [](engine::ParticleEffect& fx) { fx.gameObject().setActive(false); }, 1,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ParticleEffect* fx = burst(Vec3(), Color::red(), 3.0f);
        engine_->frame();
        draw();
        ASSERT_TRUE(red(fromCentre(0, 0)));
        c.turnOff(*fx);
        engine_->runFrames(c.frames);
        draw();
        if (c.stillShows) {
            EXPECT_TRUE(red(fromCentre(0, 0)));
        } else {
            EXPECT_EQ(litPixels(), 0);
            EXPECT_EQ(ui_.stats().items, 0);
        }
        engine_->destroy(&fx->gameObject());
        engine_->frame();
    }
}

TEST_P(UiParticlesTest, SteadyBurstsReuseTheVertexBuffer) {
    engine::ParticleEffect* fx = burst(Vec3(), Color::red(), 0.2f, 0.3f);
    fx->burstCount = 200;
    fx->radius = 2.0f;
    fx->loop = true;
    fx->duration = 0.1f;
    engine_->runFrames(30);
    draw();
    const int64_t growths = ui_.stats().bufferGrowths;
    EXPECT_GT(ui_.stats().items, 200);
    for (int i = 0; i < 60; ++i) {
        engine_->frame();
        draw();
    }
    EXPECT_EQ(ui_.stats().bufferGrowths, growths);
}

SDLTEST_ON_BOTH_PROFILES(UiParticlesTest);

}  // namespace
