/*
 * Turns a pointer drag into a launch, polled once a frame. A press records startPoint and clears
 * the pull, each later held frame recomputes force and hands it to the preview, and a release
 * pushes the ball with the force last stored.
 */
#include "framework/trajectory/TrajectoryController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "framework/trajectory/Ball.h"
#include "framework/trajectory/Trajectory.h"

namespace framework {

void TrajectoryController::onFirstFrame() {
    if (ball) {
        ball->DesactivateRb();
    }
}

void TrajectoryController::onFrame() {
    if (engine::Input::pointerDown()) {
        isDragging = true;
        dragStart();
    }
    // Handled before the drag step, so the shot keeps the force of the last held frame; the
    // pointer's position at release is not read.
    if (engine::Input::pointerUp()) {
        isDragging = false;
        dragEnd();
    }
    if (isDragging) {
        drag();
    }
}

engine::Vec3 TrajectoryController::pointerPoint() const {
    // Without a camera both ends of a pull are the origin, so the force stays zero.
    if (!cam) {
        return {};
    }
    const engine::Vec2 p = engine::Input::pointerPosition();
    engine::Vec3 w = cam->screenToWorldPoint(engine::Vec3(p.x, p.y, 0.0f + 1.0f));
    w.z = 0.0f;
    return w;
}

void TrajectoryController::dragStart() {
    if (ball) {
        ball->DesactivateRb();
    }
    startPoint = pointerPoint();
    // A pull starts from nothing: a tap released in the frame it began must not relaunch the
    // ball with the force of the shot before.
    endPoint = startPoint;
    distance = 0.0f;
    direction = engine::Vec3();
    force = engine::Vec3();
    if (trajectory) {
        trajectory->Show();
    }
    if (dragLine) {
        dragLine->gameObject().setActive(true);
    }
}

void TrajectoryController::drag() {
    endPoint = pointerPoint();
    const engine::Vec3 pull = startPoint - endPoint;
    distance = pull.length();
    // The threshold avoids dividing by a zero length. A pull of (3, 4, 0) gives distance 5,
    // direction (0.6, 0.8, 0) and, with pushForce 4, force (12, 16, 0).
    direction = distance < 1e-5f ? engine::Vec3() : pull / distance;
    force = direction * distance * pushForce;
    if (dragLine) {
        dragLine->setPointCount(2);
        const engine::Transform& t = dragLine->transform();
        dragLine->setPoint(0, t.inverseTransformPoint(startPoint));
        dragLine->setPoint(1, t.inverseTransformPoint(endPoint));
    }
    if (trajectory && ball) {
        trajectory->UpdateDots(ball->pos(), force);
    }
}

void TrajectoryController::dragEnd() {
    if (ball) {
        ball->ActivateRb();
        ball->Push(force);
    }
    if (trajectory) {
        trajectory->Hide();
    }
    if (dragLine) {
        dragLine->gameObject().setActive(false);
    }
}

}  // namespace framework
