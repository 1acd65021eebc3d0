// The kit's movers on a tiny real level: state changes of Moveable, swipe steering of Moveable
// and RunnerController, the Dragger's clamp and level start, and presses over screen controls.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "framework/movement/Dragger.h"
#include "framework/movement/KitLevel.h"
#include "framework/movement/MoveController.h"
#include "framework/movement/Moveable.h"
#include "framework/movement/RunnerController.h"
#include "framework/movement/TextCameraLook.h"

namespace kittest {
namespace {

using framework::Moveable;
using MoveState = framework::Moveable::MoveState;
using game::GameState;

// The smallest mover: its hooks only call the defaults.
struct Mover : engine::ComponentOf<Mover, Moveable> {
    void Moveable_Start() override { OnMoveable_Start(); }
    void Moveable_Update() override { OnMoveable_Update(); }
    void Moveable_FixedUpdate() override { OnMoveable_FixedUpdate(); }
};

struct Movers : KitLevel {
    Mover* mover(Vec3 at = Vec3()) {
        GameObject* o = GameObject::create("Mover");
        o->transform().setPosition(at);
        body(o);
        auto* m = o->addComponent<Mover>();
        m->fixedCamera = cam;
        m->XClampMin = -3.0f;
        m->XClampMax = 3.0f;
        return m;
    }
};

TEST_F(Movers, EveryDefinedStateOpensTheGateExceptStableAndStopsTheBody) {
    struct Case {
        MoveState state;
        bool open;
    } cases[] = {{MoveState::Stable, false},
                 {MoveState::PlayerMove, true},
                 {MoveState::NormalMove, true},
                 {MoveState::StackMove, true},
                 {MoveState::GoEnemyMove, true}};
    Mover* m = mover();
    e.frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // Both flags start at the opposite of the expected value, and the inputs and velocity away
        // from zero, so a state change that left one of them alone would fail.
        m->canMove = m->move = !c.open;
        m->ver = m->hor = 2.0f;
        m->GetRigidbody()->velocity = Vec3(1, 2, 3);
        m->ChangeMoveableState(c.state);
        EXPECT_EQ(m->_moveState, c.state);
        EXPECT_EQ(m->canMove, c.open);
        EXPECT_EQ(m->move, c.open);
        EXPECT_EQ(m->ver, 0.0f);
        EXPECT_EQ(m->hor, 0.0f);
        EXPECT_EQ(m->GetRigidbody()->velocity, Vec3());
    }
    m->canMove = true;
    m->GetRigidbody()->velocity = Vec3(1, 2, 3);
    m->ChangeMoveableState(static_cast<MoveState>(9));
    EXPECT_EQ(static_cast<int>(m->_moveState), 9);
    EXPECT_TRUE(m->canMove) << "an undefined state only changes the stored state";
    EXPECT_EQ(m->GetRigidbody()->velocity, Vec3(1, 2, 3));
}

TEST_F(Movers, AClosedGateLeavesThePlayerMoveBodyAloneAndAnOpenOneEasesItForward) {
    Mover* m = mover();
    e.frame();
    EXPECT_FLOAT_EQ(m->speed, 14.0f) << "the start speed replaces the speed";
    m->ChangeMoveableState(MoveState::Stable);
    // Written directly, because ChangeMoveableState would open the gate again; this gives
    // PlayerMove with canMove still false.
    m->_moveState = MoveState::PlayerMove;
    m->GetRigidbody()->velocity = Vec3(1, 0, 0);
    e.frame();
    EXPECT_EQ(m->GetRigidbody()->velocity, Vec3(1, 0, 0));

    m->ChangeMoveableState(MoveState::PlayerMove);
    // The state change set both flags. With move cleared and the body still expected to speed up,
    // the forward drive is shown to depend on canMove and not on move.
    m->move = false;
    // The number of 0.02 s fixed steps in a frame can vary, so they are counted from the clock,
    // and rounded because the elapsed time is floating point.
    const int steps = static_cast<int>(std::lround(e.timeState().fixedElapsed / 0.02));
    e.frame();
    const int ran = static_cast<int>(std::lround(e.timeState().fixedElapsed / 0.02)) - steps;
    ASSERT_GE(ran, 1);
    // Each step closes a fifth of the gap to 0.8 of the speed.
    const float want = 11.2f * (1.0f - std::pow(0.8f, static_cast<float>(ran)));
    // The state change zeroed the velocity, so the gap starts at 0.8 x 14 = 11.2: one step gives
    // 2.24, two give 11.2 x (1 - 0.64) = 4.032.
    EXPECT_NEAR(m->GetRigidbody()->velocity.z, want, 1e-4f);
}

TEST_F(Movers, SwipingRightSteersTowardPlusXInsideTheLimitsAndThePressStartsTheLevel) {
    Mover* m = mover();
    e.frame();
    m->ChangeMoveableState(MoveState::PlayerMove);
    m->GetRigidbody()->isKinematic = true;
    press(middle());
    EXPECT_EQ(gm->_gameState, GameState::Started);
    EXPECT_TRUE(m->move);
    // Offsets are from the middle, not from the last position. This small swipe must stay clear of
    // the limit of 3, to show steering that the clamp has not shaped.
    moveTo(middle() + Vec2(20, 0), 30);
    const float x = m->transform().position().x;
    EXPECT_GT(x, 0.1f);
    EXPECT_LT(x, 3.0f);
    moveTo(middle() + Vec2(500, 0), 60);
    EXPECT_NEAR(m->transform().position().x, 3.0f, 1e-3f);
    EXPECT_LE(m->transform().position().x, 3.0f);
    // The stored input is clamped as well as the position, so the overshoot of a long swipe is not
    // saved up.
    EXPECT_FLOAT_EQ(m->input.x, 3.0f);
    moveTo(middle() + Vec2(-500, 0), 60);
    EXPECT_NEAR(m->transform().position().x, -3.0f, 1e-3f);
    release(middle());
    EXPECT_FALSE(m->move);
}

TEST_F(Movers, NormalMoveTurnsAtTheRotationSpeedAndRunsAlongItsHeading) {
    Mover* m = mover();
    e.frame();
    m->firstLookPos = engine::Quat::fromEuler(0, 90, 0);
    m->ChangeMoveableState(MoveState::NormalMove);
    engine::Quat before = m->transform().rotation();
    // Matches the frame to the fixed step, so one frame is one step and the turn comes to 750 x
    // 0.02 = 15 degrees.
    hb.setFrameTime(0.02f);
    e.frame();
    const float turned = engine::Quat::angle(before, m->transform().rotation());
    EXPECT_NEAR(turned, 15.0f, 0.05f) << "750 degrees a second over one 0.02 s step";
    // 75 degrees remain, which is five steps of 15; the other five frames show that the turn stops
    // at the heading instead of passing it.
    e.runFrames(10);
    EXPECT_LT(engine::Quat::angle(m->transform().rotation(), m->firstLookPos), 0.01f);
    e.frame();
    const Vec3 v = m->GetRigidbody()->velocity;
    // A heading of 90 degrees about y points along +x. In this state the speed is scaled by the
    // step time, so 14 gives a velocity of 0.28.
    EXPECT_NEAR(v.x, 0.02f * 14.0f, 1e-4f);
    EXPECT_NEAR(v.z, 0.0f, 1e-4f);
}

TEST_F(Movers, GoEnemyMoveWalksAtSpeedAndStopsOnTheTarget) {
    Mover* m = mover();
    GameObject* target = GameObject::create("Target");
    target->transform().setPosition(Vec3(0, 0, 1));
    e.frame();
    m->GetRigidbody()->isKinematic = true;
    m->ChangeMoveableState(MoveState::GoEnemyMove);
    e.frame();
    EXPECT_EQ(m->transform().position(), Vec3()) << "without a target it stays";
    m->myGoPos = &target->transform();
    hb.setFrameTime(0.02f);
    e.frame();
    EXPECT_NEAR(m->transform().position().z, 14.0f * 0.02f, 1e-4f);
    // Each step covers up to 0.28, so six in all could reach 1.68; the target at 1 is met on the
    // fourth, which must be cut short for the exact match below.
    e.runFrames(5);
    EXPECT_EQ(m->transform().position(), Vec3(0, 0, 1));
}

TEST_F(KitLevel, TheRunnerSlidesWithTheFingerInsideItsLaneUntilTheLevelEnds) {
    GameObject* o = GameObject::create("Runner");
    auto* rb = body(o);
    auto* r = o->addComponent<framework::RunnerController>();
    r->rb = rb;
    r->fixedCamera = cam;
    press(middle());
    EXPECT_EQ(gm->_gameState, GameState::Started);
    moveTo(middle() + Vec2(15, 0), 30);
    EXPECT_GT(o->transform().position().x, 0.1f);
    EXPECT_GT(rb->velocity.z, 5.0f) << "it runs forward meanwhile";
    moveTo(middle() + Vec2(600, 0), 60);
    EXPECT_NEAR(o->transform().position().x, 2.2f, 1e-3f);
    EXPECT_LE(o->transform().position().x, 2.2f);
    release(middle());

    // Set directly to end the level. The runner stands at the right edge of its lane, so the
    // leftward swipe would have room to move it if steering were still on.
    gm->_gameState = GameState::Win;
    const float x = o->transform().position().x;
    press(middle());
    moveTo(middle() + Vec2(-600, 0), 30);
    EXPECT_FLOAT_EQ(o->transform().position().x, x) << "a won level does not steer";
}

TEST_F(KitLevel, TheDraggerMovesThePlayerAtMostItsMaxDistanceAndStartsTheLevel) {
    player->transform().setPosition(Vec3(0.5f, 1.0f, 0.0f));
    auto* d = GameObject::create("Dragger")->addComponent<framework::Dragger>();
    d->fixedCameraForRaycast = cam;
    e.frame();
    EXPECT_EQ(d->plane.normal, Vec3(0, 0, 1));
    EXPECT_EQ(d->plane.distance, 0.0f) << "the world plane z = 0";

    const Vec2 at = cam->worldToScreenPoint(Vec3(0.5f, 1.0f, 0.0f)).xy();
    press(at);
    EXPECT_EQ(gm->_gameState, GameState::Started);
    const engine::Ray ray = cam->screenPointToRay(at);
    EXPECT_NEAR(d->distance, engine::length(Vec3(0.5f, 1.0f, 0.0f) - ray.origin), 1e-3f)
        << "from the near plane to the drag plane";
    // A shift of (0.5, 0.3) is about 0.58 long, within the limit of 1.2, so the player lands right
    // under the finger.
    const Vec2 near = cam->worldToScreenPoint(Vec3(1.0f, 1.3f, 0.0f)).xy();
    moveTo(near);
    EXPECT_NEAR(player->transform().position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(player->transform().position().y, 1.3f, 1e-3f);
    const Vec2 far = cam->worldToScreenPoint(Vec3(3.5f, 5.0f, 0.0f)).xy();
    moveTo(far);
    const Vec3 moved = player->transform().position() - Vec3(0.5f, 1.0f, 0.0f);
    // The finger is (3, 4) from the start, a length of 5, so the shift is cut to 1.2 / 5 of that:
    // (0.72, 0.96). The limit is measured from where the drag began, not from the last position at
    // (1, 1.3).
    EXPECT_NEAR(engine::length(moved), 1.2f, 1e-4f);
    EXPECT_NEAR(moved.x / moved.y, 3.0f / 4.0f, 1e-3f) << "along the drag";
    release(far);

    gm->_gameState = GameState::GameOver;
    const Vec3 kept = player->transform().position();
    press(at);
    moveTo(near);
    EXPECT_EQ(player->transform().position(), kept) << "a lost level does not drag";
}

TEST_F(Movers, APressOnAScreenControlIsLeftToTheControl) {
    Mover* m = mover();
    GameObject* r = GameObject::create("Runner", nullptr);
    auto* rrb = body(r);
    auto* runner = r->addComponent<framework::RunnerController>();
    runner->rb = rrb;
    runner->fixedCamera = cam;
    rrb->isKinematic = true;
    auto* d = GameObject::create("Dragger")->addComponent<framework::Dragger>();
    d->fixedCameraForRaycast = cam;
    e.frame();
    m->ChangeMoveableState(MoveState::PlayerMove);
    // PlayerMove sets move as if a finger were already steering; clearing it leaves the press as
    // the one thing that could start a steer.
    m->move = false;
    m->GetRigidbody()->isKinematic = true;
    const Vec3 playerAt = player->transform().position();

    press(kButtonAt);
    // The finger ends at (450, 450), well off the button, yet the drag must still be the button's:
    // what lies under the press decides, not what lies under the finger later.
    moveTo(kButtonAt + Vec2(300, 300), 20);
    release(kButtonAt + Vec2(300, 300));
    EXPECT_EQ(gm->_gameState, GameState::NotStarted);
    EXPECT_FALSE(m->move);
    EXPECT_EQ(m->transform().position().x, 0.0f);
    EXPECT_EQ(r->transform().position().x, 0.0f);
    EXPECT_EQ(player->transform().position(), playerAt);
}

TEST_F(KitLevel, ALabelTurnsItsReadableFaceToTheCamera) {
    GameObject* label = GameObject::create("Label");
    label->transform().setPosition(Vec3(4, 1, 0));
    label->addComponent<framework::TextCameraLook>();
    e.runFrames(3);
    const Vec3 away = (Vec3(4, 1, 0) - kCameraPos).normalized();
    const Vec3 f = label->transform().forward();
    // Forward must point away from the camera, here about (0.37, 0, 0.93). An unturned label would
    // give a dot product near 0.93, so the bound tells the two apart.
    EXPECT_GT(engine::dot(f, away), 0.9999f);
}

TEST_F(KitLevel, TheMoveControllerKeepsTheGrabOffsetOfAPress) {
    GameObject* o = GameObject::create("Grabbed");
    o->transform().setPosition(Vec3(1, 2, 3));
    auto* mc = o->addComponent<framework::MoveController>();
    press(Vec2(700, 400));
    // The offset is the object's position minus the pointer's world point at depth 0, so adding it
    // to that point gives the object's position back.
    const Vec3 want = Vec3(1, 2, 3) - cam->screenToWorldPoint(Vec3(700, 400, 0));
    EXPECT_NEAR(mc->clickOffset.x, want.x, 1e-4f);
    EXPECT_NEAR(mc->clickOffset.y, want.y, 1e-4f);
    EXPECT_NEAR(mc->clickOffset.z, want.z, 1e-4f);
}

}  // namespace
}  // namespace kittest
