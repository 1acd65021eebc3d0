/*
 * Drives a character in one of several movement modes, chosen by _moveState. In PlayerMove the
 * frame hook turns a press into two anchors, and the fixed step steers from them while easing the
 * body to its running speed. The other moving modes work in the fixed step alone, and Stable and
 * StackMove do nothing there. OnMoveable_Start must run before the modes that set a velocity,
 * since it fetches rb.
 */
#include "framework/movement/Moveable.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "framework/kit/KitPointer.h"
#include "framework/kit/KitSmoothing.h"
#include "framework/kit/LevelPlay.h"
#include "platform/Haptics.h"

namespace framework {

using engine::MathUtil;
using engine::Vec3;

void Moveable::OnMoveable_Start() {
    rb = getComponent<engine::RigidBody>();
    // This replaces whatever speed held before, so a value meant to last from the start belongs in
    // startSpeed.
    speed = startSpeed;
}

void Moveable::OnMoveable_Update() {
    if (_moveState == MoveState::PlayerMove) {
        PlayerMoveInput();
    }
}

void Moveable::OnMoveable_FixedUpdate() {
    switch (_moveState) {
        case MoveState::PlayerMove:
            PlayerMove();
            break;
        case MoveState::NormalMove:
            NormalMove();
            break;
        case MoveState::GoEnemyMove:
            GoingEnemyMove();
            break;
        case MoveState::Stable:
        case MoveState::StackMove:
            break;
    }
}

void Moveable::ChangeMoveableState(MoveState state) {
    // A value outside 0 to 4 is still stored, but it leaves the flags and the velocity as they
    // were.
    _moveState = state;
    const auto v = static_cast<int32_t>(state);
    if (v < 0 || v > 4) {
        return;
    }
    canMove = move = state != MoveState::Stable;
    StopVelocity();
}

void Moveable::SetCanMove(bool on) {
    canMove = move = on;
    StopVelocity();
}

void Moveable::StopVelocity() {
    ver = hor = 0.0f;
    // The body may be absent here, so a state can be set before OnMoveable_Start has run.
    if (engine::RigidBody* body = rb.get()) {
        body->velocity = Vec3::zero();
    }
}

void Moveable::ClampX() {
    Vec3 p = transform().position();
    p.x = MathUtil::clamp(p.x, XClampMin, XClampMax);
    transform().setPosition(p);
}

void Moveable::PlayerMoveInput() {
    if (KitPointer::onControl()) {
        return;
    }
    if (engine::Input::pointerDown()) {
        LevelPlay::startIfWaiting();
        // Finger and character are anchored at the same moment, so steering is relative and a
        // press does not pull the character to the finger.
        firstTouchPos = KitPointer::worldPoint(*fixedCamera);
        firstPlayerPos = transform().position();
        move = true;
        platform::Haptics::play(platform::HapticPattern::Selection);
    } else if (engine::Input::pointerUp() && !engine::Input::pointerHeld()) {
        // Only steering ends; canMove stays set, so the forward run goes on.
        move = false;
        platform::Haptics::play(platform::HapticPattern::LightImpact);
    }
}

void Moveable::PlayerMove() {
    if (!canMove) {
        return;
    }
    // At speed 14 the target is 11.2 along z; its zero x and y also damp sideways and vertical
    // velocity.
    rb->velocity = KitSmoothing::toward(rb->velocity, Vec3(0, 0, speed * 0.8f));
    if (move) {
        const Vec3 w = KitPointer::worldPoint(*fixedCamera);
        // The minus makes x fall as the pointer's world x grows: from x 0 with swipeSpeed 14, a
        // drag of 0.1 asks for -1.4, then the limits apply.
        const float x = MathUtil::clamp(firstPlayerPos.x - (w.x - firstTouchPos.x) * swipeSpeed,
                                        XClampMin, XClampMax);
        input = Vec3(x, 0, 1);
        const Vec3 body = rb->position();
        transform().setPosition(
            KitSmoothing::toward(transform().position(), Vec3(x, body.y, body.z)));
    }
}

void Moveable::NormalMove() {
    const float dt = engine::Time::delta();
    // The heading is read before the turn below, so the velocity follows the rotation left by the
    // previous step.
    const Vec3 f = transform().forward();
    rb->velocity = Vec3(f.x, rb->velocity.y, f.z) * dt * speed;
    transform().setRotation(
        engine::Quat::rotateTowards(transform().rotation(), firstLookPos, rotationSpeed * dt));
}

void Moveable::GoingEnemyMove() {
    if (!myGoPos) {
        return;
    }
    const float dt = engine::Time::delta();
    const Vec3 here = transform().position();
    const Vec3 target = myGoPos->position();
    Vec3 d = target - here;
    // Almost at the target there is no usable direction, so the zero vector marks that case and
    // the rotation is kept.
    d = engine::length(d) < 1e-5f ? Vec3::zero() : d.normalized();
    if (d != Vec3::zero()) {
        transform().setRotation(engine::Quat::slerp(transform().rotation(),
                                                    engine::Quat::lookRotation(d, Vec3::up()),
                                                    MathUtil::clamp(dt * 10.0f, 0.0f, 1.0f)));
    }
    // The step is capped at the distance left, so the character lands on the target without
    // overshooting.
    transform().setPosition(engine::moveTowards(here, target, speed * dt));
}

}  // namespace framework
