// The virtual-camera rig: which camera is live, how the brain blends between them, the noise
// stage and the extension stages, seen on the engine camera the brain drives.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/CameraExtension.h"
#include "platform/vcam/CameraNoise.h"
#include "platform/vcam/VirtualCamera.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using platform::vcam::CameraBrain;
using platform::vcam::CameraNoise;
using platform::vcam::CameraState;
using platform::vcam::Stage;
using platform::vcam::VirtualCamera;

// A fresh engine for each test, on a headless portrait screen with 0.05 s frames. The backend is
// declared before the engine because the engine is given its address: members are built in this
// order and destroyed in reverse.
struct Rig : testing::Test {
    backend::HeadlessBackend hb{1080, 1920, 0.05f};
    engine::Engine e{&hb};
    engine::Camera* cam = nullptr;
    CameraBrain* brain = nullptr;

    void SetUp() override {
        engine::Random::seed(7);
        GameObject* o = GameObject::create("Main Camera");
        cam = o->addComponent<engine::Camera>();
        brain = o->addComponent<CameraBrain>();
        // With no blend a change of camera shows in full after one frame, so most tests can
        // compare poses directly. The blend test sets its own time.
        brain->blendTime = 0.0f;
    }
    // Puts a virtual camera on an object of its own. The order of the calls counts: among equal
    // priorities the camera made later is the one enabled later, and so the one that wins.
    VirtualCamera* vcam(const char* name, int priority, Vec3 at, float fov = 60.0f) {
        GameObject* o = GameObject::create(name);
        o->transform().setPosition(at);
        auto* v = o->addComponent<VirtualCamera>();
        v->priority = priority;
        v->lens.fieldOfView = fov;
        return v;
    }
    Vec3 shown() const { return cam->transform().position(); }
};

TEST_F(Rig, TheHighestPriorityIsLiveAndTheLatestEnabledWinsAmongEquals) {
    VirtualCamera* low = vcam("low", 5, Vec3(1, 0, 0));
    VirtualCamera* high = vcam("high", 20, Vec3(2, 0, 0));
    VirtualCamera* peer = vcam("peer", 20, Vec3(3, 0, 0));
    e.frame();
    EXPECT_EQ(brain->liveCamera(), peer);
    EXPECT_EQ(shown(), Vec3(3, 0, 0));

    // Going off and on again makes high the latest enabled of the two cameras at priority 20, so
    // it overtakes peer without a change of priority.
    high->setEnabled(false);
    high->setEnabled(true);
    e.frame();
    EXPECT_EQ(brain->liveCamera(), high) << "enabled again, it goes to the top of its priority";

    high->gameObject().setActive(false);
    // With high inactive and peer lowered to 1, low leads with its 5 although it was made first.
    peer->priority = 1;
    e.frame();
    EXPECT_EQ(brain->liveCamera(), low) << "an inactive camera is never live";
    EXPECT_EQ(shown(), Vec3(1, 0, 0));

    // The object of high is still inactive from the step before, so turning these two off leaves
    // no candidate at all.
    low->setEnabled(false);
    peer->setEnabled(false);
    e.frame();
    EXPECT_EQ(brain->liveCamera(), nullptr);
    EXPECT_EQ(shown(), Vec3(1, 0, 0)) << "with none live the picture stays where it was";
}

TEST_F(Rig, TheLensAndPoseOfTheLiveCameraReachTheEngineCamera) {
    VirtualCamera* v = vcam("v", 10, Vec3(0, 3, -8), 35.0f);
    v->lens.orthographic = true;
    v->lens.orthographicSize = 7.5f;
    v->lens.nearClip = 0.5f;
    v->lens.farClip = 90.0f;
    v->transform().setEulerAngles(Vec3(20, 0, 0));
    e.frame();
    EXPECT_FLOAT_EQ(cam->fieldOfView, 35.0f);
    EXPECT_TRUE(cam->orthographic);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 7.5f);
    EXPECT_FLOAT_EQ(cam->nearClip, 0.5f);
    EXPECT_FLOAT_EQ(cam->farClip, 90.0f);
    // Compares the angle between the rotations, not their components, since a quaternion and its
    // negative stand for the same turn.
    EXPECT_LT(engine::Quat::angle(cam->transform().rotation(), engine::Quat::fromEuler(20, 0, 0)),
              0.01f);
    EXPECT_FLOAT_EQ(v->lens.aspect, 1080.0f / 1920.0f) << "the lens knows the screen's shape";

    // The aspect was never set by the test, so it must follow the screen: 1080/1920 is 0.5625
    // before the resize and 1280/720 is about 1.78 one frame after it.
    hb.setScreenSize(1280, 720);
    e.frame();
    EXPECT_FLOAT_EQ(v->lens.aspect, 1280.0f / 720.0f);
}

TEST_F(Rig, FollowAndLookAtPlaceAndAimTheCamera) {
    GameObject* target = GameObject::create("target");
    target->transform().setPosition(Vec3(4, 0, 10));
    VirtualCamera* v = vcam("v", 10, Vec3());
    v->follow = &target->transform();
    v->followOffset = Vec3(0, 5, -10);
    v->lookAt = &target->transform();
    e.frame();
    // The target's position plus the offset: (4, 0, 10) + (0, 5, -10) = (4, 5, 0).
    EXPECT_EQ(shown(), Vec3(4, 5, 0));
    const Vec3 fwd = cam->transform().forward();
    // From the camera at (4, 5, 0) to the target at (4, 0, 10) the direction is (0, -5, 10).
    const Vec3 want = Vec3(0, -5, 10).normalized();
    EXPECT_NEAR(fwd.x, want.x, 1e-4f);
    EXPECT_NEAR(fwd.y, want.y, 1e-4f);
    EXPECT_NEAR(fwd.z, want.z, 1e-4f);
}

TEST_F(Rig, ANewLiveCameraIsBlendedToOverBlendTimeWithAnEaseInOut) {
    brain->blendTime = 1.0f;
    VirtualCamera* a = vcam("a", 10, Vec3(0, 0, 0), 40.0f);
    // This frame makes a live, so that the arrival of b has a camera to blend from.
    e.frame();
    VirtualCamera* b = vcam("b", 20, Vec3(10, 0, 0), 80.0f);
    std::vector<float> xs;
    // Twenty frames of 0.05 s last exactly the blend time of 1 s. Index 9 is the tenth frame, at
    // 0.5 s, where x is halfway from 0 to 10 and the field of view halfway from 40 to 80.
    for (int i = 0; i < 20; ++i) {  // 0.05 s frames
        e.frame();
        xs.push_back(shown().x);
        if (i == 9) {
            EXPECT_NEAR(shown().x, 5.0f, 1e-3f) << "halfway in time is halfway in place";
            EXPECT_NEAR(cam->fieldOfView, 60.0f, 1e-3f);
            EXPECT_TRUE(brain->isBlending());
        }
    }
    EXPECT_EQ(brain->liveCamera(), b);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_FLOAT_EQ(shown().x, 10.0f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 80.0f);
    for (size_t i = 1; i < xs.size(); ++i) {
        EXPECT_GE(xs[i], xs[i - 1]) << "never turns back, step " << i;
    }
    // Compares the distance covered in one frame near the start, and below near the end, with one
    // at the middle. A linear blend would make them equal and fail.
    EXPECT_LT(xs[1] - xs[0], xs[10] - xs[9]) << "eases in";
    EXPECT_LT(xs[19] - xs[18], xs[10] - xs[9]) << "eases out";

    brain->blendTime = 0.0f;
    // With b off, a is the only camera left, and it stands at the origin.
    b->setEnabled(false);
    e.frame();
    EXPECT_EQ(shown(), Vec3(0, 0, 0)) << "a zero blend time cuts";
}

TEST_F(Rig, NoiseScalesWithItsGainAndLeavesTheRawPoseAlone) {
    VirtualCamera* v = vcam("v", 10, Vec3(1, 2, 3));
    auto* noise = v->gameObject().addComponent<CameraNoise>();
    noise->amplitudeGain = 0.0f;
    for (int i = 0; i < 5; ++i) {
        e.frame();
        EXPECT_EQ(shown(), Vec3(1, 2, 3)) << "gain 0 is still";
    }
    noise->amplitudeGain = 1.0f;
    float biggest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        e.frame();
        // The noise goes into the correction and not into the raw position. If it were added to
        // the raw position, the wobble could pile up from frame to frame.
        EXPECT_EQ(v->state().rawPosition, Vec3(1, 2, 3));
        biggest = std::max(biggest, engine::length(shown() - Vec3(1, 2, 3)));
    }
    EXPECT_GT(biggest, 0.01f) << "gain 1 wobbles";
    // At gain 1 no axis may go beyond its own amplitude, so the length of the amplitude vector
    // bounds the whole offset. The small term allows for rounding.
    EXPECT_LE(biggest, engine::length(noise->positionAmplitude) + 1e-4f);

    // The same moment of the wobble at three times the gain is three times as far.
    CameraState one = v->state();
    // The copied state still holds the correction of the last frame. It is cleared so that both
    // copies start from zero and hold nothing but what apply adds.
    one.positionCorrection = Vec3();
    CameraState three = one;
    noise->amplitudeGain = 1.0f;
    // A time step of zero keeps the noise at the same moment for both calls, so the gain is the
    // only difference between the two results.
    noise->apply(one, 0.0f);
    noise->amplitudeGain = 3.0f;
    noise->apply(three, 0.0f);
    EXPECT_NEAR(three.positionCorrection.x, 3.0f * one.positionCorrection.x, 1e-5f);
    EXPECT_NEAR(three.positionCorrection.y, 3.0f * one.positionCorrection.y, 1e-5f);
    // Without this the two comparisons above would also pass if both corrections were zero.
    EXPECT_GT(engine::length(one.positionCorrection), 0.0f);

    noise->setEnabled(false);
    e.frame();
    EXPECT_EQ(shown(), Vec3(1, 2, 3)) << "a disabled noise stage adds nothing";
}

// Writes down each stage it is told about, and nudges the state after the aim stage.
struct StageLog : engine::ComponentOf<StageLog, platform::vcam::CameraExtension> {
    // Filled in step with rawAt: entry i of each belongs to the same call.
    std::vector<Stage> seen;
    std::vector<Vec3> rawAt;
    void postPipelineStage(VirtualCamera&, Stage stage, CameraState& state, float) override {
        seen.push_back(stage);
        rawAt.push_back(state.rawPosition);
        // Nudging at one stage only means the camera rises by 1 per frame's run of the stages, not
        // once for each stage.
        if (stage == Stage::Aim) {
            state.positionCorrection += Vec3(0, 1, 0);
        }
    }
};

TEST_F(Rig, ExtensionsAreCalledAfterEveryStageInOrderAndTheirChangesShow) {
    GameObject* target = GameObject::create("target");
    target->transform().setPosition(Vec3(5, 0, 0));
    VirtualCamera* v = vcam("v", 10, Vec3());
    v->follow = &target->transform();
    auto* log = v->gameObject().addComponent<StageLog>();
    e.frame();
    EXPECT_EQ(log->seen,
              (std::vector<Stage>{Stage::Body, Stage::Aim, Stage::Noise, Stage::Finalize}));
    EXPECT_EQ(log->rawAt[0], Vec3(5, 0, 0)) << "told after the body stage placed the camera";
    // The body stage gives (5, 0, 0) and the nudge at the aim stage adds (0, 1, 0). It was made as
    // a correction, yet it still reaches the engine camera.
    EXPECT_EQ(shown(), Vec3(5, 1, 0));

    log->setEnabled(false);
    log->seen.clear();
    e.frame();
    EXPECT_TRUE(log->seen.empty());
    EXPECT_EQ(shown(), Vec3(5, 0, 0));
}

}  // namespace
