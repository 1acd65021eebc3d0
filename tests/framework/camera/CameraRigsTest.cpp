// The kit's camera rigs and followers: the horizontal cameras on several screen shapes, the
// decaying shake, the x lock, and the smoothed followers with their locks.

#include <gtest/gtest.h>

#include <cmath>

#include "backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "framework/camera/CameraFollower.h"
#include "framework/camera/HorizontalCamera.h"
#include "framework/camera/HorizontalVirtualCamera.h"
#include "framework/camera/VirtualCameraLockXAxis.h"
#include "framework/camera/VirtualCameraShake.h"
#include "framework/movement/TransformFollower.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/CameraNoise.h"
#include "platform/vcam/VirtualCamera.h"

namespace {

using engine::GameObject;
using engine::MathUtil;
using engine::Vec3;

// The horizontal field of view a vertical one spans on a screen of this shape.
float horizontalOf(float verticalFov, float aspect) {
    // The halves of the two angles are linked by their tangents, tan(h/2) = tan(v/2) * aspect, so
    // the angle is halved before the tangent and doubled after the arctangent. A vertical 35.98339
    // at 1280 x 720 gives 0.3248 * 1.7778 = 0.5774, which is 30 degrees to each side and 60 in
    // full.
    return 2.0f * std::atan(std::tan(verticalFov * MathUtil::kDeg2Rad / 2.0f) * aspect) *
           MathUtil::kRad2Deg;
}

// The backend is declared before the engine because the engine is built with a pointer to it.
// Members are destroyed in reverse order, so the backend also outlives the engine.
struct KitScreens : testing::Test {
    backend::HeadlessBackend hb{1080, 1920, 0.02f};
    engine::Engine e{&hb};
};

// No frame is run here: the lens must be right as soon as the component is added. The expected
// values come from a horizontal view of 60 degrees and a half width of 5, so on 16:9 the
// orthographic size is 5 * 9 / 16 = 2.8125, and on a square screen both numbers appear unchanged.
TEST_F(KitScreens, TheHorizontalCameraGivesTheNamedLensOnLandscapeAndSquareScreens) {
    struct Case {
        int w, h;
        float fov, ortho;
    } cases[] = {{1280, 720, 35.98339f, 45.0f / 16.0f}, {1000, 1000, 60.0f, 5.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        // The size is set before the camera exists, so that adding the component already works
        // with this shape.
        hb.setScreenSize(c.w, c.h);
        GameObject* o = GameObject::create("cam");
        auto* cam = o->addComponent<engine::Camera>();
        o->addComponent<framework::HorizontalCamera>();
        EXPECT_NEAR(cam->fieldOfView, c.fov, 1e-3f);
        EXPECT_NEAR(cam->orthographicSize, c.ortho, 1e-5f);
    }
}

// One object carries the camera and its component directly, the other goes through a virtual
// camera and the brain. Both are taken through the same shapes without being rebuilt, so each must
// notice a changed aspect by itself.
TEST_F(KitScreens, BothHorizontalCamerasKeepTheSameHorizontalViewOnPhoneAndTabletShapes) {
    GameObject* plain = GameObject::create("plain");
    auto* cam = plain->addComponent<engine::Camera>();
    auto* hc = plain->addComponent<framework::HorizontalCamera>();
    GameObject* main = GameObject::create("Main Camera");
    auto* shown = main->addComponent<engine::Camera>();
    // Without a blend the engine camera can take over the rig's lens within the two frames that
    // each shape is given.
    main->addComponent<platform::vcam::CameraBrain>()->blendTime = 0.0f;
    GameObject* rig = GameObject::create("rig");
    auto* vcam = rig->addComponent<platform::vcam::VirtualCamera>();
    auto* hv = rig->addComponent<framework::HorizontalVirtualCamera>();
    // These differ from the 60 and 5 of the plain camera, so a value that leaked from one rig to
    // the other would show.
    hv->FieldOfView(50.0f);
    hv->OrthographicSize(4.0f);

    struct Shape {
        int w, h;
    } shapes[] = {{1080, 1920}, {720, 1600}, {1536, 2048}, {1280, 720}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.w);
        hb.setScreenSize(s.w, s.h);
        const float aspect = static_cast<float>(s.w) / static_cast<float>(s.h);
        e.runFrames(2);
        EXPECT_FLOAT_EQ(hc->lastAspect, aspect);
        EXPECT_NEAR(horizontalOf(cam->fieldOfView, aspect), 60.0f, 1e-3f);
        // The size times the aspect is the half width, which has to stay at 5. At 1080 x 1920 the
        // aspect is 0.5625 and the size 8.889; at 1280 x 720 it is 2.8125.
        EXPECT_NEAR(cam->orthographicSize * aspect, 5.0f, 1e-5f);
        EXPECT_FLOAT_EQ(hv->lastAspect, aspect);
        EXPECT_NEAR(horizontalOf(shown->fieldOfView, aspect), 50.0f, 1e-3f)
            << "through the rig onto the engine camera";
        EXPECT_NEAR(shown->orthographicSize * aspect, 4.0f, 1e-5f);
        EXPECT_EQ(vcam->lens.fieldOfView, shown->fieldOfView);
    }
}

// The setters compare with the value the component holds, not with the camera. Passing the held
// value again therefore leaves a foreign change in place, while a new value is written at once,
// without a frame.
TEST_F(KitScreens, SettingTheSameFieldOfViewLeavesTheCameraAndAnotherReadjustsAtOnce) {
    GameObject* o = GameObject::create("cam");
    auto* cam = o->addComponent<engine::Camera>();
    auto* hc = o->addComponent<framework::HorizontalCamera>();
    cam->fieldOfView = 12.0f;  // as if someone else touched it
    hc->FieldOfView(60.0f);
    EXPECT_EQ(cam->fieldOfView, 12.0f);
    hc->FieldOfView(90.0f);
    EXPECT_NEAR(horizontalOf(cam->fieldOfView, cam->aspect()), 90.0f, 1e-3f);
    cam->orthographicSize = 1.0f;
    hc->OrthographicSize(5.0f);
    EXPECT_EQ(cam->orthographicSize, 1.0f);
    hc->OrthographicSize(9.0f);
    // The fixture's screen has an aspect of 0.5625, so a half width of 9 needs a size of 16.
    EXPECT_NEAR(cam->orthographicSize, 9.0f / cam->aspect(), 1e-5f);
}

struct VcamShake : KitScreens {
    GameObject* rig = nullptr;
    platform::vcam::VirtualCamera* vcam = nullptr;
    platform::vcam::CameraNoise* noise = nullptr;
    framework::VirtualCameraShake* shake = nullptr;
    engine::Camera* shown = nullptr;

    void SetUp() override {
        // A fixed seed makes the noise repeatable, so the check that the camera really moved gives
        // the same result on each run.
        engine::Random::seed(11);
        // With 0.05 s frames a shake of 0.2 s lasts four frames, which the expected amplitudes
        // below count on.
        hb.setFrameTime(0.05f);
        GameObject* main = GameObject::create("Main Camera");
        shown = main->addComponent<engine::Camera>();
        main->addComponent<platform::vcam::CameraBrain>();
        rig = GameObject::create("rig");
        rig->transform().setPosition(Vec3(0, 4, -9));
        vcam = rig->addComponent<platform::vcam::VirtualCamera>();
        noise = rig->addComponent<platform::vcam::CameraNoise>();
        // The rig starts at rest; until a shake raises the gain, the camera stays where the rig
        // stands.
        noise->amplitudeGain = 0.0f;
        shake = rig->addComponent<framework::VirtualCameraShake>();
    }
};

TEST_F(VcamShake, TheAmplitudeFadesLinearlyToZeroAndTheCameraComesBackToRest) {
    // Nobody passes the noise in: the shake has found the one on its own object, which is why the
    // fixture adds the noise first.
    EXPECT_EQ(shake->_noise.get(), noise);
    shake->ShakeCamera(7.0f, 0.2f);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 7.0f);
    e.frame();
    // One frame uses up 0.05 of 0.2 s, which leaves 1 - 0.25 = 0.75 of the starting amplitude.
    EXPECT_NEAR(noise->amplitudeGain, 7.0f * 0.75f, 1e-4f);
    e.frame();
    EXPECT_NEAR(noise->amplitudeGain, 3.5f, 1e-4f) << "half the time, half the amplitude";
    EXPECT_GT(engine::length(shown->transform().position() - Vec3(0, 4, -9)), 0.0f);
    e.runFrames(2);
    EXPECT_NEAR(noise->amplitudeGain, 0.0f, 1e-5f) << "at 0.2 s, but for the clock's rounding";
    // From the fifth frame on, the comparison is exact: the gain must be zero itself, not merely
    // small, or the position would not return exactly to the rig's.
    for (int i = 0; i < 5; ++i) {
        e.frame();
        EXPECT_EQ(noise->amplitudeGain, 0.0f);
        EXPECT_EQ(shown->transform().position(), Vec3(0, 4, -9));
    }
}

TEST_F(VcamShake, ANewShakeRestartsTheFadeAndTheSKeyShakesAtSeven) {
    shake->ShakeCamera(2.0f, 1.0f);
    e.runFrames(10);
    // The first shake is halfway through its second when this one comes. Its remainder is neither
    // added nor kept: the gain jumps to 4 and the fade runs over the new 0.4 s, so four frames
    // later it is at 2.
    shake->ShakeCamera(4.0f, 0.4f);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 4.0f);
    e.runFrames(4);
    EXPECT_NEAR(noise->amplitudeGain, 2.0f, 1e-4f);
    e.runFrames(5);
    // The starting intensity stays stored after the fade has ended, so it tells which shake came
    // last, not whether one is running.
    EXPECT_FLOAT_EQ(shake->_startIntensity, 4.0f);
    EXPECT_LE(noise->amplitudeGain, 1e-5f);

    hb.key(engine::Key::S);
    e.frame();
    EXPECT_FLOAT_EQ(shake->_startIntensity, 7.0f);
    EXPECT_FLOAT_EQ(shake->_shakeTimerTotal, 0.2f);
}

// The runner's position plus the offset gives (x, 4, -4), and the lock then replaces only x. The
// match is exact after a single frame although the runner jumps, so neither stage may lag behind.
TEST_F(VcamShake, TheXLockPinsTheCameraXAfterTheBodyStageAndLetsTheNoiseThrough) {
    GameObject* runner = GameObject::create("runner");
    vcam->follow = &runner->transform();
    vcam->followOffset = Vec3(0, 4, -9);
    rig->addComponent<framework::VirtualCameraLockXAxis>()->m_XPosition = 1.5f;
    for (float x : {-2.0f, 0.0f, 3.0f}) {
        runner->transform().setPosition(Vec3(x, 0, 5));
        e.frame();
        EXPECT_EQ(shown->transform().position(), Vec3(1.5f, 4, -4));
    }
    noise->amplitudeGain = 1.0f;
    e.frame();
    // The raw position is the one before noise, so it still shows the locked x while the engine
    // camera has already been moved off it.
    EXPECT_EQ(vcam->state().rawPosition, Vec3(1.5f, 4, -4));
    EXPECT_NE(shown->transform().position(), Vec3(1.5f, 4, -4)) << "the noise comes after";
}

struct Followers : KitScreens {
    GameObject* player = nullptr;
    void SetUp() override {
        hb.setFrameTime(0.02f);
        player = GameObject::create("player");
    }
    // The object is placed before the component is added, so a follower that measures its offset
    // from its own position finds the right one.
    template <class F>
    F* follower(Vec3 at) {
        GameObject* o = GameObject::create("follower");
        o->transform().setPosition(at);
        return o->addComponent<F>();
    }
};

TEST_F(Followers, TheCameraFollowerKeepsItsHeightAndOffsetAndTheFirstStaysRegistered) {
    auto* f = follower<framework::CameraFollower>(Vec3(0, 6, -10));
    f->player = &player->transform();
    auto* second = follower<framework::CameraFollower>(Vec3(0, 0, 0));
    second->player = &player->transform();
    EXPECT_EQ(framework::CameraFollower::Instance.get(), f);
    // This frame runs while the player is still at the origin, so the offset equals the follower's
    // own position. Moving the player before it would yield another offset and other end values.
    e.frame();
    EXPECT_EQ(f->offset, Vec3(0, 6, -10));
    player->transform().setPosition(Vec3(2, 30, 8));
    // The depth step damps the sideways share of the one velocity, so x settles slowly.
    e.runFrames(1000);
    const Vec3 p = f->transform().position();
    EXPECT_NEAR(p.x, 2.0f, 1e-3f);
    EXPECT_EQ(p.y, 6.0f) << "the height never follows";
    EXPECT_NEAR(p.z, -2.0f, 1e-3f);
}

TEST_F(Followers, DepthFollowsFasterThanTheSidewaysAxisAndNeverOvershoots) {
    auto* f = follower<framework::TransformFollower>(Vec3(0, 0, 0));
    f->_followObject = &player->transform();
    // Follower and player still share one place here, so the offset is zero and the goal later is
    // exactly (1, 1, 1).
    e.frame();
    player->transform().setPosition(Vec3(1, 1, 1));
    float lastX = 0.0f;
    for (int i = 0; i < 200; ++i) {
        e.frame();
        const Vec3 p = f->transform().position();
        ASSERT_LE(p.x, 1.0f + 1e-5f);
        ASSERT_LE(p.z, 1.0f + 1e-5f);
        ASSERT_GE(p.x, lastX - 1e-6f);
        lastX = p.x;
        // The sixth frame is 0.12 s after the jump, early enough for the two smoothing times to
        // show apart.
        if (i == 5) {
            EXPECT_GT(p.z, p.x) << "z is smoothed over 0.1 s, x over 0.3 s";
            EXPECT_GT(p.x, 0.0f);
        }
    }
    EXPECT_NEAR(f->transform().position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(f->transform().position().z, 1.0f, 1e-3f);
}

// The follower starts at (0, 2, 2) from the player, who then moves to (3, -3, 5). A kept offset
// ends at (3, -1, 7), a reset one on the player itself, and the y lock replaces only the height.
TEST_F(Followers, LocksResetOffsetAndForcedPositionOverrideTheFollow) {
    struct Case {
        const char* name;
        bool lockY, reset, force;
        Vec3 end;
    } cases[] = {
        {"offset kept", false, false, false, Vec3(3, -1, 7)},
        {"y locked", true, false, false, Vec3(3, 2.5f, 7)},
        {"offset reset", false, true, false, Vec3(3, -3, 5)},
        {"forced", false, false, true, Vec3(3, -3, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->transform().setPosition(Vec3());
        auto* f = follower<framework::TransformFollower>(Vec3(0, 2, 2));
        f->_followObject = &player->transform();
        f->_lockY = c.lockY;
        // The nines would show up in the end position if the lock took more than y from here.
        f->_lockedPos = Vec3(9, 2.5f, 9);
        f->_resetOffset = c.reset;
        f->_forceSetPos = c.force;
        e.frame();
        player->transform().setPosition(Vec3(3, -3, 5));
        e.frame();
        if (c.force) {
            EXPECT_EQ(f->transform().position(), Vec3(3, -3, 5)) << "sits on it every step";
        }
        e.runFrames(300);
        const Vec3 p = f->transform().position();
        EXPECT_NEAR(p.x, c.end.x, 1e-3f);
        EXPECT_NEAR(p.y, c.end.y, 1e-3f);
        EXPECT_NEAR(p.z, c.end.z, 1e-3f);
        // The cases share one engine, so the follower is switched off before the next one starts
        // with the same player.
        f->gameObject().setActive(false);
    }
}

TEST_F(Followers, SetMyFollowerMeasuresTheOffsetAnew) {
    auto* f = follower<framework::TransformFollower>(Vec3(0, 0, 0));
    e.frame();
    EXPECT_EQ(f->transform().position(), Vec3()) << "without a followed object nothing moves";
    GameObject* other = GameObject::create("other");
    other->transform().setPosition(Vec3(1, 0, 4));
    f->SetMyFollower(&other->transform());
    // The offset is own position minus target, (0, 0, 0) - (1, 0, 4), and is there right after the
    // call, without a frame. With the target at x = 5 the follower must therefore settle at 4.
    EXPECT_EQ(f->_startOffset, Vec3(-1, 0, -4));
    other->transform().setPosition(Vec3(5, 0, 4));
    e.runFrames(300);
    EXPECT_NEAR(f->transform().position().x, 4.0f, 1e-3f);
}

}  // namespace
