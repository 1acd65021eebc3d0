/*
 * Shows a predicted flight as a row of dots and an optional line. The first frame hides them and
 * clones the dots; UpdateDots then only moves those clones, flattened to z = 0, so it can be
 * called repeatedly while aiming. Show and Hide change visibility without recomputing the path.
 */
#include "framework/trajectory/Trajectory.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"

namespace framework {

void Trajectory::onFirstFrame() {
    Hide();
    prepareDots();
}

void Trajectory::prepareDots() {
    dotsList.clear();
    if (dotsNumber <= 0) {
        return;
    }
    if (!dotTemplate) {
        engine::Log::warn("Trajectory on '{}' has no dot template; no dots", gameObject().name());
        return;
    }
    dotsList.reserve(static_cast<size_t>(dotsNumber));
    dotTemplate->transform().setLocalScale(engine::Vec3(1, 1, 1) * dotMaxScale);
    float s = dotMaxScale;
    // With dotMaxScale 1 and 5 dots the step is 0.2, giving 1, 0.8, 0.6, 0.4 and 0.2.
    const float step = dotMaxScale / static_cast<float>(dotsNumber);
    engine::Transform* parent = dotsParent ? &dotsParent->transform() : nullptr;
    for (int32_t i = 0; i < dotsNumber; ++i) {
        engine::GameObject* dot = engine::Engine::get().clone(*dotTemplate);
        engine::Transform& t = dot->transform();
        dotsList.emplace_back(&t);
        if (parent) {
            t.setParent(parent, true);
        }
        t.setLocalScale(engine::Vec3(1, 1, 1) * s);
        // The test precedes the subtraction, so shrinking stops at the first scale at or below
        // dotMinScale.
        if (s > dotMinScale) {
            s -= step;
        }
    }
}

void Trajectory::UpdateDots(const engine::Vec3& ballPos, const engine::Vec3& force) {
    // The physics module's own answer for a free flight, so the dots sit where the ball will be
    // after each multiple of dotSpacing, not on a parabola the fixed steps drift away from.
    const engine::Physics& physics = engine::Engine::get().module<engine::Physics>();
    // The first dot sits one spacing into the flight, not on the ball: a spacing of 0.1 samples
    // 0.1, 0.2, 0.3 and so on.
    timeStamp = dotSpacing;
    if (pathLine) {
        // The extra point is the ball itself at index 0, which is why the loop increments index
        // before using it.
        pathLine->setPointCount(dotsList.size() + 1);
        pathLine->setPoint(0, pathLine->transform().inverseTransformPoint(
                                  engine::Vec3(ballPos.x, ballPos.y, 0.0f)));
    }
    size_t index = 0;
    for (const engine::Ref<engine::Transform>& dot : dotsList) {
        const engine::Vec3 p = physics.flightPoint(ballPos, force, timeStamp);
        pos = engine::Vec2(p.x, p.y);
        const engine::Vec3 at(pos.x, pos.y, 0.0f);
        // A missing dot is skipped, but its line point and time step still count, so the rest keep
        // their places.
        if (dot) {
            dot->setPosition(at);
        }
        if (pathLine) {
            pathLine->setPoint(++index, pathLine->transform().inverseTransformPoint(at));
        }
        timeStamp += dotSpacing;
    }
}

void Trajectory::Show() {
    setShown(true);
}

void Trajectory::Hide() {
    setShown(false);
}

void Trajectory::setShown(bool on) {
    // Dots are switched through their parent, so without dotsParent these calls affect only the
    // line.
    if (dotsParent) {
        dotsParent->setActive(on);
    }
    if (pathLine) {
        pathLine->gameObject().setActive(on);
    }
}

}  // namespace framework
