// Tweens of a camera's projection matrix and an audio source's volume.

#include <gtest/gtest.h>

#include "FakeUi.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/math/Mat4.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"

using engine::AudioSource;
using engine::Camera;
using engine::Ease;
using engine::Engine;
using engine::GameObject;
using engine::Mat4;
using engine::Tweens;
using tweentest::frames;

namespace {

// Compares element by element, so a failure names the index that is off.
void expectNear(const Mat4& a, const Mat4& b, float tol = 1e-4f) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(a.m[i], b.m[i], tol) << "element " << i;
    }
}

// The two ends are a perspective and an orthographic matrix, so a halfway blend equals neither of
// them.
const Mat4 kWide = Mat4::perspective(90, 0.5f, 0.3f, 100);
const Mat4 kFlat = Mat4::orthographic(-4, 4, -8, 8, 0.3f, 100);

TEST(CameraAudioTweens, ProjectionBlendsElementByElementAndLandsExactly) {
    struct Case {
        const char* name;
        bool givenStart;
    };
    for (const Case c : {Case{"read when it starts", false}, Case{"given start", true}}) {
        SCOPED_TRACE(c.name);
        Engine e;
        auto* cam = GameObject::create("cam")->addComponent<Camera>();
        cam->setProjectionMatrix(kWide);
        const Mat4 given = Mat4::identity();
        if (c.givenStart) {
            Tweens::projection(*cam, given, kFlat, 0.5f).ease(Ease::Linear);
        } else {
            Tweens::projection(*cam, kFlat, 0.5f).ease(Ease::Linear);
        }
        // Changed after the call, before the tween's first step: only the first form sees it.
        const Mat4 moved = Mat4::perspective(40, 0.5f, 0.3f, 100);
        cam->setProjectionMatrix(moved);
        // 0.25 s is 15 frames, half of the 0.5 s tween, and the ease is linear, so the blend
        // factor is 0.5. The start is the given matrix if there was one, otherwise the camera's
        // matrix at the first step.
        e.runFrames(frames(0.25f));
        expectNear(cam->projectionMatrix(), Mat4::lerp(c.givenStart ? given : moved, kFlat, 0.5f));
        e.runFrames(frames(0.25f));
        // Exact equality: the last step must store the end matrix itself, not a blend with
        // rounding error.
        EXPECT_EQ(cam->projectionMatrix(), kFlat);
        EXPECT_TRUE(cam->hasCustomProjection());
    }
}

TEST(CameraAudioTweens, AnOvershootingEaseStaysBetweenTheEnds) {
    Engine e;
    auto* cam = GameObject::create("cam")->addComponent<Camera>();
    Tweens::projection(*cam, kWide, kFlat, 0.5f).ease(Ease::OutBack);
    e.runFrames(frames(0.35f));  // OutBack is past 1 here
    // 21 of 30 frames give t = 0.7, where OutBack is about 1.08. The result must still be kFlat,
    // so the blend factor is held at 1.
    expectNear(cam->projectionMatrix(), kFlat);
}

TEST(CameraAudioTweens, VolumeRunsFromItsValueAtTheStartAndEndsWithItsSource) {
    Engine e;
    auto* src = GameObject::create("speaker")->addComponent<AudioSource>();
    src->volume = 0.8f;
    Tweens::volume(*src, 0.2f, 0.5f).ease(Ease::Linear);
    e.runFrames(frames(0.25f));
    // Halfway from 0.8 to 0.2.
    EXPECT_NEAR(src->volume, 0.5f, 1e-4f);
    e.runFrames(frames(0.25f));
    EXPECT_EQ(src->volume, 0.2f);

    Tweens::volume(*src, 1.0f, 1.0f);
    EXPECT_TRUE(Tweens::isTweening(src));
    // The tween is tied to the component but ends with the game object that owns it. The check
    // waits two frames for the destruction to take effect.
    engine::destroy(&src->gameObject());
    e.runFrames(2);
    EXPECT_FALSE(Tweens::isTweening(src));
}

TEST(CameraAudioTweens, KillingTheCameraTargetStopsItsProjectionTween) {
    Engine e;
    auto* cam = GameObject::create("cam")->addComponent<Camera>();
    cam->setProjectionMatrix(kWide);
    Tweens::projection(*cam, kFlat, 1.0f);
    e.runFrames(2);
    // The result counts the tweens ended. Without the complete argument the matrix stays where it
    // was, which the snapshot below confirms over five more frames.
    EXPECT_EQ(Tweens::killTarget(cam), 1);
    const Mat4 stopped = cam->projectionMatrix();
    e.runFrames(5);
    EXPECT_EQ(cam->projectionMatrix(), stopped);
}

}  // namespace
