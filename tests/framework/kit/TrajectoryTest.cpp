// The slingshot: shrinking dots, the pull that sets the force, and a preview the released ball
// then flies through at the engine's fixed step.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "framework/trajectory/Ball.h"
#include "framework/trajectory/Trajectory.h"
#include "framework/trajectory/TrajectoryController.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// The fields are filled in after addComponent, so callers create the Engine first, call this, and
// then run at least one frame before they read dotsList.
framework::Trajectory* makeTrajectory(int dots, float spacing, float minScale, float maxScale) {
    GameObject* parent = GameObject::create("dots");
    GameObject* tmpl = GameObject::create("dot");
    auto* t = GameObject::create("trajectory")->addComponent<framework::Trajectory>();
    t->dotsNumber = dots;
    t->dotsParent = parent;
    t->dotTemplate = tmpl;
    t->dotSpacing = spacing;
    t->dotMinScale = minScale;
    t->dotMaxScale = maxScale;
    return t;
}

// The expected sizes shrink by a step of maxScale / dots until the minimum is reached. With 4 dots
// from 1 the step is 0.25: 1, 0.75, 0.5, and the fourth stays at 0.5 because another step would
// pass below the minimum.
TEST(Trajectory, DotsShrinkFromFirstToLastButNotBelowTheMinimumStep) {
    struct Case {
        int dots;
        float minScale, maxScale;
        std::vector<float> scales;
    };
    const std::vector<Case> cases = {
        {4, 0.5f, 1, {1, 0.75f, 0.5f, 0.5f}},
        {2, 0, 1, {1, 0.5f}},
        {3, 2, 1, {1, 1, 1}},  // a minimum above the first size never shrinks
        {0, 0, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dots);
        Engine e;
        framework::Trajectory* t = makeTrajectory(c.dots, 0.1f, c.minScale, c.maxScale);
        e.runFrames(1);
        ASSERT_EQ(t->dotsList.size(), c.scales.size());
        for (size_t i = 0; i < c.scales.size(); ++i) {
            EXPECT_NEAR(t->dotsList[i]->localScale().x, c.scales[i], 1e-5f) << i;
            EXPECT_EQ(t->dotsList[i]->parent(), &t->dotsParent->transform());
        }
        EXPECT_FALSE(t->dotsParent->activeSelf()) << "hidden until a drag";
    }
}

TEST(Trajectory, FirstDotIsWhereTheBallIsAfterOneSpacingOfFlight) {
    Engine e;
    framework::Trajectory* t = makeTrajectory(3, 0.1f, 0.2f, 1);
    e.runFrames(1);
    // The force acts as a launch velocity: the first dot lies at 0.1 s, so x is 1 + 2 x 0.1 = 1.2.
    // The start has a z of 5 to show that it is dropped.
    t->UpdateDots({1, 2, 5}, {2, 4, 0});
    const Vec3 first = t->dotsList[0]->position();
    EXPECT_NEAR(first.x, 1.2f, 1e-5f) << "0.2 to the right";
    // 4 x 0.1 - 9.81 x 0.1^2 / 2 is about 0.35 above the ball; the fixed-step flight runs a
    // hundredth lower (9.81 x 0.1 x 0.02 / 2), and the dot is where the ball will be.
    EXPECT_NEAR(first.y - 2, 0.35f, 0.011f);
    // The closed form of five 0.02 s steps that add gravity to the velocity before moving: the
    // drop is 9.81 x 0.02^2 x (1 + 2 + 3 + 4 + 5) = 0.05886, which leaves 0.34114 above the ball.
    EXPECT_NEAR(first.y - 2, 0.4f - 0.5f * 9.81f * (0.01f + 0.1f * 0.02f), 1e-5f);
    EXPECT_EQ(first.z, 0) << "the path lies in the plane z = 0";
    EXPECT_NEAR(t->pos.x, t->dotsList[2]->position().x, 1e-6f) << "pos is the last dot";
    // Three dots lie at 0.1, 0.2 and 0.3 s; the time has already moved on one spacing past the
    // last.
    EXPECT_NEAR(t->timeStamp, 0.4f, 1e-6f);
}

TEST(Trajectory, APathLineRunsFromTheBallThroughEveryDotAndHidesWithThem) {
    Engine e;
    framework::Trajectory* t = makeTrajectory(4, 0.2f, 0.2f, 1);
    GameObject* lineObj = GameObject::create("path");
    lineObj->transform().setPosition({0, 1, 0});  // points are kept in the line's own space
    auto* line = lineObj->addComponent<engine::LineRenderer>();
    t->pathLine = line;
    e.runFrames(1);
    EXPECT_FALSE(lineObj->activeSelf()) << "hidden with the dots";
    t->Show();
    EXPECT_TRUE(lineObj->activeSelf());
    t->UpdateDots({-1, 0, 3}, {3, 5, 0});
    ASSERT_EQ(line->pointCount(), 5u);
    // The ball at (-1, 0, 3) is flattened to z = 0, then lowered by the line object's y of 1 to
    // reach its local space.
    EXPECT_EQ(line->point(0), Vec3(-1, -1, 0));
    for (size_t i = 0; i < 4; ++i) {
        const Vec3 dot = t->dotsList[i]->position();
        EXPECT_TRUE(engine::approxEqual(line->point(i + 1) + Vec3(0, 1, 0), dot, 1e-5f)) << i;
    }
    t->Hide();
    EXPECT_FALSE(lineObj->activeSelf());
}

// A slingshot seen by an orthographic camera looking along +z, so a pointer point maps straight
// onto the plane z = 0.
class Slingshot : public ::testing::Test {
  protected:
    // Declared before the engine, which is given a pointer to it: members are destroyed in reverse
    // order, so the backend outlives the engine.
    backend::HeadlessBackend hb{1080, 1920};
    std::unique_ptr<Engine> e;
    engine::Camera* cam = nullptr;
    framework::Ball* ball = nullptr;
    framework::Trajectory* trajectory = nullptr;
    framework::TrajectoryController* controller = nullptr;

    void SetUp() override {
        e = std::make_unique<Engine>(&hb);
        GameObject* camObj = GameObject::create("camera");
        camObj->transform().setPosition({0, 0, -10});
        cam = camObj->addComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 10;
        GameObject* b = GameObject::create("ball");
        b->transform().setPosition({-4, -3, 0});
        b->addComponent<engine::RigidBody>();
        b->addComponent<engine::SphereCollider>();
        ball = b->addComponent<framework::Ball>();
        trajectory = makeTrajectory(10, 0.1f, 0.2f, 0.6f);
        controller =
            GameObject::create("controller")->addComponent<framework::TrajectoryController>();
        controller->cam = cam;
        controller->ball = ball;
        controller->trajectory = trajectory;
        e->runFrames(2);
    }
    Vec2 screenOf(Vec3 world) const { return cam->worldToScreenPoint(world).xy(); }
};

// The force is four times the vector from the pointer back to the press: (0, 0) - (0, -2) = (0,
// 2), giving (0, 8). The press is at the origin while the ball is at (-4, -3), so a drag need not
// begin on the ball.
TEST_F(Slingshot, PullingTwoUnitsDownAimsUpWithFourTimesTheLength) {
    EXPECT_TRUE(ball->rb->isKinematic) << "held until shot";
    hb.press(screenOf({0, 0, 0}));
    e->runFrames(1);
    EXPECT_TRUE(controller->isDragging);
    EXPECT_TRUE(trajectory->dotsParent->activeSelf());
    hb.move(screenOf({0, -2, 0}));
    e->runFrames(1);
    EXPECT_TRUE(engine::approxEqual(controller->force, Vec3(0, 8, 0), 1e-3f));
    EXPECT_NEAR(controller->distance, 2, 1e-3f);
    EXPECT_TRUE(engine::approxEqual(controller->direction, Vec3(0, 1, 0), 1e-4f));
    EXPECT_TRUE(ball->rb->isKinematic);
    EXPECT_TRUE(engine::approxEqual(ball->pos(), Vec3(-4, -3, 0))) << "still while aimed";
}

TEST_F(Slingshot, TheBallFliesThroughEveryDotOfThePreview) {
    struct Pull {
        Vec3 from, to;
    };
    // With the factor of four these give launch velocities of (6, 8), (-4, 2) and (0, 1.2): a
    // steep shot to the right, a flatter one to the left and a weak one straight up.
    for (const Pull& p : {Pull{{0, 0, 0}, {-1.5f, -2, 0}}, Pull{{2, 2, 0}, {3, 1.5f, 0}},
                          Pull{{0, 0, 0}, {0, -0.3f, 0}}}) {
        SCOPED_TRACE(testing::Message() << p.to.x << "," << p.to.y);
        ball->rb->setPosition({-4, -3, 0});
        hb.press(screenOf(p.from));
        e->runFrames(1);
        hb.move(screenOf(p.to));
        e->runFrames(3);
        // Copied before the release, because the flight is compared with the preview as it stood
        // while aiming.
        std::vector<Vec3> dots;
        for (const auto& d : trajectory->dotsList) {
            dots.push_back(d->position());
        }
        hb.release(screenOf(p.to));
        e->runFrames(1);
        EXPECT_FALSE(trajectory->dotsParent->activeSelf()) << "hidden once shot";
        EXPECT_FALSE(ball->rb->isKinematic);
        // Steps are counted from the end of the release frame. The comparison needs the ball to
        // have flown no step by then, so that step 5 falls on the first dot.
        const double released = e->timeState().fixedElapsed;
        size_t matched = 0;
        // Each dot is 0.1 s = 5 fixed steps further along the flight.
        for (int frame = 0; frame < 90 && matched < dots.size(); ++frame) {
            e->runFrames(1);
            const double steps = (e->timeState().fixedElapsed - released) / 0.02;
            const long whole = std::lround(steps);
            // A frame may run no fixed step and show the same count twice; asking for the next
            // unmatched dot keeps one from being compared again. A frame that jumped over a
            // multiple of 5 would leave matched stuck, and the final count would fail.
            if (whole > 0 && whole % 5 == 0 && static_cast<size_t>(whole / 5) == matched + 1) {
                EXPECT_TRUE(engine::approxEqual(ball->pos(), dots[matched], 2e-3f))
                    << "dot " << matched << " at " << dots[matched].x << "," << dots[matched].y
                    << " but the ball is at " << ball->pos().x << "," << ball->pos().y;
                ++matched;
            }
        }
        EXPECT_EQ(matched, dots.size());
        ball->DesactivateRb();
    }
}

TEST_F(Slingshot, ATapDoesNotRelaunchWithTheLastShotsForce) {
    hb.press(screenOf({0, 0, 0}));
    e->runFrames(1);
    hb.move(screenOf({0, -2, 0}));
    e->runFrames(1);
    hb.release(screenOf({0, -2, 0}));
    e->runFrames(1);
    ASSERT_GT(ball->rb->velocity.y, 7);
    ball->DesactivateRb();
    // Pressed and released within one frame: no pull, so the ball only drops.
    hb.press(screenOf({1, 1, 0}));
    // No frame runs in between, so press and release arrive together, with no frame of dragging to
    // replace the earlier force of (0, 8, 0).
    hb.release(screenOf({1, 1, 0}));
    e->runFrames(1);
    EXPECT_EQ(controller->force, Vec3());
    // At most zero rather than exactly zero, since gravity may or may not have had a fixed step in
    // this frame.
    EXPECT_LE(ball->rb->velocity.y, 0);
    EXPECT_EQ(ball->rb->velocity.x, 0);
}

TEST_F(Slingshot, TheDragLineRunsFromTheStartToThePointerWhileDragging) {
    auto* line = GameObject::create("drag line")->addComponent<engine::LineRenderer>();
    controller->dragLine = line;
    hb.press(screenOf({1, 1, 0}));
    e->runFrames(1);
    hb.move(screenOf({-1, -2, 0}));
    e->runFrames(1);
    ASSERT_EQ(line->pointCount(), 2u);
    EXPECT_TRUE(engine::approxEqual(line->point(0), Vec3(1, 1, 0), 1e-3f));
    EXPECT_TRUE(engine::approxEqual(line->point(1), Vec3(-1, -2, 0), 1e-3f));
    hb.release(screenOf({-1, -2, 0}));
    e->runFrames(1);
    EXPECT_FALSE(line->gameObject().activeSelf());
}

}  // namespace
