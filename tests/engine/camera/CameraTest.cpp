/*
 * Checks how Camera maps between world, viewport and screen, casts rays, takes a projection from
 * outside and picks the main camera. Screen points are in pixels from the bottom-left corner, with
 * z as the depth along the camera's forward axis. Tests that depend on the screen size pass a
 * HeadlessBackend to the Engine, so the backend is declared first and outlives it; the others run
 * on the default screen. Expected values come from round trips, from hand-worked geometry, or from
 * a second camera with the same lens.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

Camera* makeCamera(const std::string& name, const Vec3& pos = {}, const Vec3& euler = {}) {
    GameObject* o = GameObject::create(name);
    o->transform().setPosition(pos);
    o->transform().setEulerAngles(euler);
    return o->addComponent<Camera>();
}

// Perpendicular distance from the point to the ray's line. The part of v along the direction is
// taken away, which is right only for a direction of length 1. From the origin along +z, the point
// (3, 4, 10) leaves (3, 4, 0), a distance of 5. A point behind the origin can also give 0, so a
// caller that cares must check the side itself.
float distanceToRay(const Ray& r, const Vec3& p) {
    Vec3 v = p - r.origin;
    return (v - r.direction * dot(v, r.direction)).length();
}

// Blended stands for a matrix passed to setProjectionMatrix(); the other two are chosen by the
// camera's orthographic flag.
enum class Lens { Perspective, Orthographic, Blended };

struct RoundTripCase {
    const char* what;
    Lens lens;
    Vec3 position, euler, scale;
};

// For every lens and pose: world -> screen -> world is the identity, and the screen point's ray
// passes through the world point, from the near plane.
TEST(Camera, WorldScreenAndRayRoundTrips) {
    const std::vector<RoundTripCase> cases = {
        {"perspective at rest", Lens::Perspective, {}, {}, {1, 1, 1}},
        {"perspective posed and scaled", Lens::Perspective, {3, 8, -12}, {30, -20, 5}, {2, 3, 1}},
        {"orthographic at rest", Lens::Orthographic, {}, {}, {1, 1, 1}},
        {"orthographic looking down", Lens::Orthographic, {1, 20, 2}, {90, 0, 0}, {1, 1, 1}},
        {"halfway tween from perspective to orthographic",
         Lens::Blended,
         {0, 5, -10},
         {15, 10, 0},
         {1, 1, 1}},
    };
    // Offsets along the camera's right, up and forward axes. Some land outside the picture: at
    // depth 0.31 a 60 degree view reaches only about 0.18 up, so 0.5 is off screen. The mappings
    // therefore must not clamp to the screen.
    const std::vector<Vec3> localPoints = {
        {0, 0, 5}, {1, -2, 3}, {-4, 3, 20}, {0.5f, 0.5f, 0.31f}, {30, -10, 400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        Camera* cam = makeCamera("cam", c.position, c.euler);
        // The points are placed in world units along the axes, so a scaled camera must still
        // report the unscaled depth.
        cam->transform().setLocalScale(c.scale);
        cam->orthographic = c.lens == Lens::Orthographic;
        if (c.lens == Lens::Blended) {
            Mat4 a = Mat4::perspective(60, cam->aspect(), 0.3f, 1000);
            Mat4 b = Mat4::orthographic(-3, 3, -5, 5, 0.3f, 1000);
            cam->setProjectionMatrix(Mat4::lerp(a, b, 0.5f));
        }
        const Transform& t = cam->transform();
        for (const Vec3& lp : localPoints) {
            // Points placed in front of the camera, along its own axes.
            Vec3 p = t.position() + t.right() * lp.x + t.up() * lp.y + t.forward() * lp.z;
            Vec3 s = cam->worldToScreenPoint(p);
            // The tolerance grows with depth, as float error does: 0.4 at depth 400, but only
            // 0.00031 at 0.31.
            EXPECT_NEAR(s.z, lp.z, 1e-3f * lp.z) << "depth along the camera's forward";
            Vec3 back = cam->screenToWorldPoint(s);
            EXPECT_LT((back - p).length(), 1e-4f * (1 + lp.z));

            Ray r = cam->screenPointToRay(s);
            EXPECT_LT(distanceToRay(r, p), 1e-4f * (1 + lp.z));
            // distanceToRay() measures to the whole line, so this rules out a ray that points away
            // from the point.
            EXPECT_GT(dot(p - r.origin, r.direction), 0.0f) << "the point lies ahead";
            // The blended lens carries its planes inside the matrix, not in the nearClip field
            // read here.
            if (c.lens != Lens::Blended) {
                EXPECT_NEAR(dot(r.origin - t.position(), t.forward()), cam->nearClip, 1e-4f)
                    << "rays start on the near plane";
            }
            Vec3 vp = cam->worldToViewportPoint(p);
            EXPECT_TRUE(approxEqual(cam->viewportToWorldPoint(vp), p, 1e-4f * (1 + lp.z)));
        }
    }
}

struct ScreenCase {
    const char* what;
    bool orthographic;
    Vec3 world;
    Vec3 screen;
};

TEST(Camera, KnownScreenPositions) {
    // Default screen 1080 x 1920; camera at the origin looking along +z.
    const float aspect = 1080.0f / 1920.0f;
    // Half of the 60 degree vertical view is 30 degrees, so at depth 10 the top edge is 10 *
    // tan(30) = 5.77 above the axis. Times the aspect of 0.5625, the right edge is about 3.25 to
    // the side.
    const float halfHeightAt10 = 10.0f * std::tan(30.0f * MathUtil::kDeg2Rad);
    // The orthographic cases rest on a default half height of 5: (5 * aspect, 5) is the top-right
    // corner at any depth, and z still passes through as 3 or 700.
    const std::vector<ScreenCase> cases = {
        {"centre", false, {0, 0, 10}, {540, 960, 10}},
        {"top edge of a 60 degree view", false, {0, halfHeightAt10, 10}, {540, 1920, 10}},
        {"right edge", false, {halfHeightAt10 * aspect, 0, 10}, {1080, 960, 10}},
        {"bottom-left corner", false, {-halfHeightAt10 * aspect, -halfHeightAt10, 10}, {0, 0, 10}},
        {"orthographic top-right", true, {5 * aspect, 5, 3}, {1080, 1920, 3}},
        {"orthographic ignores depth", true, {-5 * aspect, 0, 700}, {0, 960, 700}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        Camera* cam = makeCamera("cam");
        cam->orthographic = c.orthographic;
        EXPECT_TRUE(approxEqual(cam->worldToScreenPoint(c.world), c.screen, 1e-2f));
    }
}

TEST(Camera, MappingsFollowTheScreenAndTheProjection) {
    backend::HeadlessBackend hb(800, 600);
    Engine e(&hb);
    Camera* cam = makeCamera("cam", {0, 0, -10});
    EXPECT_FLOAT_EQ(cam->aspect(), 800.0f / 600.0f);
    EXPECT_TRUE(approxEqual(cam->worldToScreenPoint({0, 0, 0}), Vec3(400, 300, 10), 1e-3f));
    // No frame runs after the resize, so the next mapping already has to use the new size.
    hb.setScreenSize(600, 800);
    EXPECT_TRUE(approxEqual(cam->worldToScreenPoint({0, 0, 0}), Vec3(300, 400, 10), 1e-3f));

    // A projection set from outside drives picking: a narrower lens spreads points apart.
    const Vec3 p(1, 0, 0);
    float defaultX = cam->worldToScreenPoint(p).x;
    cam->setProjectionMatrix(Mat4::perspective(20, cam->aspect(), 0.3f, 1000));
    EXPECT_TRUE(cam->hasCustomProjection());
    float zoomedX = cam->worldToScreenPoint(p).x;
    // At depth 10 on a screen 800 high, x = 1 lies about 69 pixels from the centre through 60
    // degrees and about 227 through 20 degrees, so the gap of 50 is easily met.
    EXPECT_GT(zoomedX, defaultX + 50);
    // Height 400 is the middle of the 800 pixel screen, where p appears because it is level with
    // the camera.
    Ray r = cam->screenPointToRay(Vec2(zoomedX, 400));
    EXPECT_LT(distanceToRay(r, p), 1e-4f);
    // Gives the field the same angle as the explicit matrix, so after the reset the point must
    // stay where it was.
    cam->fieldOfView = 20;
    cam->resetProjectionMatrix();
    EXPECT_NEAR(cam->worldToScreenPoint(p).x, zoomedX, 1e-3f) << "back to the fields";
}

TEST(Camera, ViewMatrixIgnoresScale) {
    Engine e;
    Camera* cam = makeCamera("cam", {1, 2, 3}, {10, 20, 30});
    Mat4 unscaled = cam->viewMatrix();
    cam->transform().setLocalScale({3, 3, 3});
    EXPECT_TRUE(approxEqual(cam->viewMatrix(), unscaled, 1e-5f));
    // A point 4 units ahead must land at z = 4 in view space. If the scale of 3 leaked into the
    // view matrix, it would come out at 4 / 3.
    EXPECT_TRUE(approxEqual(cam->viewMatrix().multiplyPoint3x4(cam->transform().position() +
                                                               cam->transform().forward() * 4),
                            Vec3(0, 0, 4), 1e-5f));
}

TEST(Camera, MainPrefersTheTaggedCamera) {
    Engine e;
    EXPECT_EQ(Camera::main(), nullptr);
    // This untagged camera stays enabled until the end, so it is what main() falls back to each
    // time the tagged one drops out.
    Camera* ui = makeCamera("ui");
    EXPECT_EQ(Camera::main(), ui) << "any enabled camera when none is tagged";
    Camera* world = makeCamera("world");
    world->gameObject().setTag(Camera::kMainTag);
    EXPECT_EQ(Camera::main(), world);
    // Disabling the component and deactivating its object are tried separately; either must take
    // the camera out of the choice, and undoing it must bring the camera back.
    world->setEnabled(false);
    EXPECT_EQ(Camera::main(), ui);
    world->setEnabled(true);
    world->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), ui);
    world->gameObject().setActive(true);
    EXPECT_EQ(Camera::main(), world);
    e.destroy(&world->gameObject());
    e.frame();
    EXPECT_EQ(Camera::main(), ui);
    ui->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The ui object still exists, so all() has to leave out disabled cameras as well as destroyed
    // ones.
    EXPECT_TRUE(Camera::all().empty());
}

}  // namespace

namespace {

// A lens shift moves the whole picture by the shift in half-screens, whatever a point's depth,
// and picking follows it.
TEST(Camera, LensShiftMovesThePictureAndPickingAlike) {
    backend::HeadlessBackend hb(1000, 2000);
    Engine e(&hb);
    Camera* cam = makeCamera("Cam", {0, 0, -10});
    // These lie 10 and 40 units in front of the camera, so a shift that depended on depth would
    // move them by different amounts.
    const Vec3 near(1, 2, 0), far(-3, 5, 30);
    Vec3 n0 = cam->worldToScreenPoint(near), f0 = cam->worldToScreenPoint(far);
    cam->lensShift = Vec2(0.2f, -0.1f);
    Vec3 n1 = cam->worldToScreenPoint(near), f1 = cam->worldToScreenPoint(far);
    for (const auto& [before, after] : {std::pair{n0, n1}, std::pair{f0, f1}}) {
        // A shift of 1 is half the screen: 0.2 * 500 = 100 pixels right, and -0.1 * 1000 = 100
        // pixels down.
        EXPECT_NEAR(after.x - before.x, 0.2f * 500, 1e-2f);
        EXPECT_NEAR(after.y - before.y, -0.1f * 1000, 1e-2f);
        EXPECT_NEAR(after.z, before.z, 1e-4f);
    }
    EXPECT_LT(distanceToRay(cam->screenPointToRay(f1), far), 1e-3f);
    Vec3 back = cam->screenToWorldPoint(n1);
    EXPECT_NEAR((back - near).length(), 0.0f, 1e-3f);
}

}  // namespace

// The camera keeps the inverse of its lens between rays: after every kind of change, its rays
// are the bits a camera that never cast before gives for the same lens.
TEST(Camera, RaysFollowEveryLensChangeAsAFreshCameraDoes) {
    backend::HeadlessBackend hb(800, 600);
    Engine e(&hb);
    Camera* kept = makeCamera("kept", {1, 2, -10}, {10, 20, 0});
    // The changes are applied in this order to one camera and add up, so the order matters. The
    // orthographic size is changed while that lens is in use, and two explicit matrices follow
    // each other so that the second must replace an inverse kept for the first, though
    // hasCustomProjection() stays true throughout.
    const std::vector<std::pair<const char*, std::function<void(Camera&)>>> changes = {
        {"as built", [](Camera&) {}},
        {"field of view", [](Camera& c) { c.fieldOfView = 35; }},
        {"near plane", [](Camera& c) { c.nearClip = 1.5f; }},
        {"far plane", [](Camera& c) { c.farClip = 80; }},
        {"lens shift", [](Camera& c) { c.lensShift = Vec2(0.1f, -0.2f); }},
        {"orthographic", [](Camera& c) { c.orthographic = true; }},
        {"orthographic size", [](Camera& c) { c.orthographicSize = 9; }},
        {"explicit matrix",
         [](Camera& c) { c.setProjectionMatrix(Mat4::perspective(50, 2.0f, 0.5f, 300)); }},
        {"another explicit matrix",
         [](Camera& c) { c.setProjectionMatrix(Mat4::perspective(70, 1.0f, 0.5f, 300)); }},
        {"back to the fields", [](Camera& c) { c.resetProjectionMatrix(); }},
        {"perspective again", [](Camera& c) { c.orthographic = false; }},
    };
    // Compares bytes, with no tolerance; even 0.0 and -0.0 would differ.
    auto sameBits = [](const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    auto check = [&](const char* what) {
        SCOPED_TRACE(what);
        // Made anew for each check, with the pose of the kept camera, so it cannot hold an inverse
        // from an earlier lens.
        Camera* fresh = makeCamera("fresh", {1, 2, -10}, {10, 20, 0});
        fresh->fieldOfView = kept->fieldOfView;
        fresh->nearClip = kept->nearClip;
        fresh->farClip = kept->farClip;
        fresh->lensShift = kept->lensShift;
        fresh->orthographic = kept->orthographic;
        fresh->orthographicSize = kept->orthographicSize;
        // Copied only when set from outside; otherwise the fresh camera would not build its lens
        // from the fields.
        if (kept->hasCustomProjection()) {
            fresh->setProjectionMatrix(kept->projectionMatrix());
        }
        for (const Vec2 at : {Vec2(400, 300), Vec2(10, 590), Vec2(777, 3)}) {
            Ray a = kept->screenPointToRay(at), b = fresh->screenPointToRay(at);
            EXPECT_TRUE(sameBits(a.origin, b.origin) && sameBits(a.direction, b.direction))
                << "at " << at.x << "," << at.y;
            EXPECT_TRUE(sameBits(kept->screenToWorldPoint(Vec3(at, 7)),
                                 fresh->screenToWorldPoint(Vec3(at, 7))));
        }
        Engine::get().destroy(&fresh->gameObject());
    };
    for (const auto& [what, change] : changes) {
        change(*kept);
        check(what);
    }
    // The aspect ratio changes here without any write to the camera, so the kept inverse has to
    // notice the screen too.
    hb.setScreenSize(600, 900);
    check("screen size");
}
