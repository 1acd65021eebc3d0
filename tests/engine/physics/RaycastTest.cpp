/*
 * Casts rays at boxes, spheres and meshes and checks what they meet, how far away and with which
 * normal. Colliders belong to the engine in scope, so a test builds its engine first and then its
 * objects, and table tests that alter the scene mostly build a new engine for each case. The
 * second half is about answers held between casts: a kept cast is asked once to fill it, something
 * is changed, and the next kept answer is compared with a fresh cast. The last tests do the same
 * for what a collider itself may hold from cast to cast, by moving one box again and again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/NullBackend.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

// With the default size the faces lie half a unit from pos, which is where the distances in the
// tests come from: a box at z 5 is met at 4.5 by a ray from the origin.
GameObject* makeBox(const std::string& name, const Vec3& pos, const Vec3& size = Vec3::one()) {
    GameObject* o = GameObject::create(name);
    o->transform().setPosition(pos);
    o->addComponent<BoxCollider>()->size = size;
    return o;
}

std::string hitName(const RayHit& h) {
    // A hit that was never filled in has no transform and gives an empty name, the same value the
    // tables use for no hit.
    return h.transform ? h.transform->gameObject().name() : "";
}

// Which collider a ray along +z from the origin meets, as the scene is changed case by case.
struct FilterCase {
    const char* what;
    // Runs after both boxes exist and before the single cast, so nothing but the change itself can
    // bring the cast up to date.
    std::function<void(GameObject& nearObj, GameObject& farObj)> change;
    float maxDistance;
    // A value of -1 has every bit set and so lets all layers through.
    int layerMask;
    bool hitTriggers;
    std::string expected;  // empty: no hit
    // Compared just when a hit is expected; rows without one leave it at 0.
    float distance;
};

// The near box has its front face at 4.5 and the far one at 9.5. The range is inclusive: 4.4 falls
// short, 4.5 still hits, and 9.0 with the near box gone reaches nothing.
TEST(Raycast, PicksTheNearestEligibleCollider) {
    const std::vector<FilterCase> cases = {
        {"nearest wins", [](GameObject&, GameObject&) {}, Physics::kInfinity, -1, true, "near",
         4.5f},
        {"disabled collider ignored",
         [](GameObject& n, GameObject&) { n.getComponent<BoxCollider>()->setEnabled(false); },
         Physics::kInfinity, -1, true, "far", 9.5f},
        {"inactive object ignored", [](GameObject& n, GameObject&) { n.setActive(false); },
         Physics::kInfinity, -1, true, "far", 9.5f},
        {"inactive parent hides a child collider",
         [](GameObject& n, GameObject& f) {
             // The far box becomes a child of the near one, so switching the near one off must
             // hide both, though the far object itself was never deactivated.
             f.transform().setParent(&n.transform());
             n.setActive(false);
         },
         Physics::kInfinity, -1, true, "", 0},
        {"short of the nearest", [](GameObject&, GameObject&) {}, 4.4f, -1, true, "", 0},
        {"exactly at the nearest", [](GameObject&, GameObject&) {}, 4.5f, -1, true, "near", 4.5f},
        {"far only within range", [](GameObject& n, GameObject&) { n.setActive(false); }, 9.0f, -1,
         true, "", 0},
        {"layer mask skips the near layer", [](GameObject& n, GameObject&) { n.setLayer(3); },
         Physics::kInfinity, ~(1 << 3), true, "far", 9.5f},
        {"layer mask selects the near layer", [](GameObject& n, GameObject&) { n.setLayer(3); },
         Physics::kInfinity, 1 << 3, true, "near", 4.5f},
        {"triggers hit by default",
         [](GameObject& n, GameObject&) { n.getComponent<BoxCollider>()->isTrigger = true; },
         Physics::kInfinity, -1, true, "near", 4.5f},
        {"triggers skipped on request",
         [](GameObject& n, GameObject&) { n.getComponent<BoxCollider>()->isTrigger = true; },
         Physics::kInfinity, -1, false, "far", 9.5f},
        {"re-enabled collider counts again",
         [](GameObject& n, GameObject&) {
             n.setActive(false);
             n.setActive(true);
         },
         Physics::kInfinity, -1, true, "near", 4.5f},
        {"a clone takes part at once",
         [](GameObject& n, GameObject&) {
             // No frame runs between cloning and casting, so the clone's collider has to count
             // from the moment it exists. Its front face is at 2 - 0.5 = 1.5, ahead of the
             // original.
             Engine::get().clone(n, Vec3(0, 0, 2), Quat::identity())->setName("copy");
         },
         Physics::kInfinity, -1, true, "copy", 1.5f},
        {"destroyed collider gone",
         [](GameObject& n, GameObject&) {
             Engine::get().destroy(&n);
             // The frame lets the destruction take effect before the cast; the case makes no claim
             // about a cast made between destroy and the end of the frame.
             Engine::get().frame();
         },
         Physics::kInfinity, -1, true, "far", 9.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        // Created far first so registration order cannot be what makes the near one win.
        GameObject* farObj = makeBox("far", {0, 0, 10});
        GameObject* nearObj = makeBox("near", {0, 0, 5});
        c.change(*nearObj, *farObj);
        RayHit hit;
        bool got = Physics::cast(Ray({0, 0, 0}, {0, 0, 1}), hit, c.maxDistance, c.layerMask,
                                 c.hitTriggers);
        EXPECT_EQ(got, !c.expected.empty());
        // The hit is examined just after a reported one, since a miss promises nothing about its
        // fields.
        if (got) {
            EXPECT_EQ(hitName(hit), c.expected);
            EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
            EXPECT_TRUE(approxEqual(hit.point, Vec3(0, 0, c.distance), 1e-5f));
            EXPECT_TRUE(approxEqual(hit.normal, Vec3(0, 0, -1), 1e-5f));
            EXPECT_EQ(hit.collider, hit.transform->gameObject().getComponent<BoxCollider>());
        }
    }
}

// Boxes turned and scaled by their transforms; rays in world space.
struct BoxCase {
    const char* what;
    Vec3 position, euler, scale;
    // Both are in the collider's own space, so the object's scale multiplies them before the ray
    // meets the box.
    Vec3 center, size;
    Vec3 origin, direction;
    float distance;
    Vec3 normal;
};

// Distances are worked out by hand from half the scaled size. Scaled: 10 - 4 / 2 = 8. Turned 90:
// the long x axis now lies along z, so again 10 - 2 = 8. Offset centre: -1 * 2 moves the box to z
// 8, and half its depth of 2 leaves 7.
TEST(Raycast, BoxesFollowTheirTransform) {
    // Sine and cosine of 45 degrees, and also half the diagonal of a unit square. At x 0.2 the
    // slanted face of the turned box lies h - 0.2 = 0.507 in front of its centre, giving a
    // distance of 4.493.
    const float h = 0.70710678f;
    // Gives the plate's normal by rotation alone. The plate is 0.1 thick, and the ray crosses its
    // half thickness of 0.05 at 45 degrees, so the face is met 0.05 / h = 0.071 before the centre.
    // A normal put through the uneven scale like an ordinary direction would lean away from the
    // perpendicular.
    const Quat turn45 = Quat::angleAxis(45, Vec3::up());
    // In the diagonal case the ray passes z -1 after going 3 along each axis, but y 1 after 4, so
    // the top is the last slab it enters and therefore the face it hits. The direction has length
    // 1.414, and the expected 4 * 1.414 shows that distance is measured in world units, not in
    // multiples of the given direction.
    const std::vector<BoxCase> cases = {
        {"scaled",
         {0, 0, 10},
         {0, 0, 0},
         {2, 1, 4},
         {},
         {1, 1, 1},
         {0, 0, 0},
         {0, 0, 1},
         8.0f,
         {0, 0, -1}},
        {"turned 90 and scaled along its own x",
         {0, 0, 10},
         {0, 90, 0},
         {4, 1, 1},
         {},
         {1, 1, 1},
         {0, 0, 0},
         {0, 0, 1},
         8.0f,
         {0, 0, -1}},
        {"turned 45, met on a slanted face",
         {0, 0, 5},
         {0, 45, 0},
         {1, 1, 1},
         {},
         {1, 1, 1},
         {0.2f, 0, 0},
         {0, 0, 1},
         5.0f - (h - 0.2f),
         {h, 0, -h}},
        {"thin plate turned 45: the normal stays perpendicular to it",
         {0, 0, 5},
         {0, 45, 0},
         {1, 1, 0.1f},
         {},
         {4, 4, 1},
         {0, 0, 0},
         {0, 0, 1},
         5.0f - 0.05f / h,
         turn45 * Vec3(0, 0, -1)},
        {"offset centre is scaled too",
         {0, 0, 10},
         {0, 0, 0},
         {1, 1, 2},
         {0, 0, -1},
         {1, 1, 1},
         {0, 0, 0},
         {0, 0, 1},
         7.0f,
         {0, 0, -1}},
        {"from the side, along -x",
         {0, 3, 0},
         {0, 0, 0},
         {1, 1, 1},
         {},
         {2, 2, 2},
         {10, 3, 0},
         {-1, 0, 0},
         9.0f,
         {1, 0, 0}},
        {"diagonal ray hits the top face",
         {0, 0, 0},
         {0, 0, 0},
         {1, 1, 1},
         {},
         {2, 2, 2},
         {0, 5, -4},
         {0, -1, 1},
         4.0f * 1.41421356f,
         {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        GameObject* o = GameObject::create("box");
        o->transform().setPosition(c.position);
        o->transform().setEulerAngles(c.euler);
        o->transform().setLocalScale(c.scale);
        auto* box = o->addComponent<BoxCollider>();
        box->center = c.center;
        box->size = c.size;
        RayHit hit;
        Ray ray(c.origin, c.direction);
        ASSERT_TRUE(Physics::cast(ray, hit));
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        // The point is checked against the expected distance, not the reported one, so a wrong
        // distance cannot vouch for a wrong point.
        EXPECT_TRUE(approxEqual(hit.point, ray.getPoint(c.distance), 1e-4f));
        EXPECT_TRUE(approxEqual(hit.normal, c.normal, 1e-4f))
            << hit.normal.x << " " << hit.normal.y << " " << hit.normal.z;
    }
}

TEST(Raycast, ChildOfAScaledParentAndRaysThatMiss) {
    Engine e;
    GameObject* parent = GameObject::create("parent");
    parent->transform().setLocalScale({2, 2, 2});
    GameObject* child = makeBox("child", {0, 0, 0});
    // Passing false keeps the child's local values, so it takes on the parent's scale of 2 instead
    // of being shrunk to hold its world size.
    child->transform().setParent(&parent->transform(), false);
    child->transform().setLocalPosition({0, 0, 5});  // world z 10, world size 2

    RayHit hit;
    ASSERT_TRUE(Physics::cast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-5f);
    // The scaled box reaches y 1, so 1.1 passes just over it.
    EXPECT_FALSE(Physics::cast(Ray({0, 1.1f, 0}, {0, 0, 1}), hit)) << "passes above";
    EXPECT_FALSE(Physics::cast(Ray({0, 0, 0}, {0, 0, -1}), hit)) << "box behind the origin";
    EXPECT_FALSE(Physics::cast(Ray({0, 0, 10}, {0, 0, 1}), hit))
        << "a ray starting inside never enters the box";
    EXPECT_FALSE(Physics::cast(Ray({0, 0, 0}, {0, 0, 0}), hit)) << "a ray pointing nowhere";

    // A zero scale leaves a matrix with no inverse, so there is no way back into the box's own
    // space; the cast must report a miss and not let infinities or NaN through as a hit.
    parent->transform().setLocalScale({0, 0, 0});
    EXPECT_FALSE(Physics::cast(Ray({0, 0, 0}, {0, 0, 1}), hit)) << "scaled to nothing";
}

// The sphere stays round under uneven scale: the largest axis gives 0.5 * 3 = 1.5 in all
// directions. That puts the front at 10 - 1.5 = 8.5 along z, although the scale along z is 1.
TEST(Raycast, SphereRadiusFollowsTheLargestScaleAxis) {
    Engine e;
    GameObject* o = GameObject::create("ball");
    o->transform().setPosition({0, 0, 10});
    o->transform().setLocalScale({1, 3, 1});
    auto* s = o->addComponent<SphereCollider>();
    s->radius = 0.5f;
    RayHit hit;
    ASSERT_TRUE(Physics::cast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 8.5f, 1e-5f);
    EXPECT_TRUE(approxEqual(hit.normal, Vec3(0, 0, -1), 1e-5f));
    EXPECT_FALSE(Physics::cast(Ray({1.5f, 0, 10}, {1, 0, 0}), hit)) << "from the surface outward";
    // Passes 1.4 from the centre, which meets the ball just if x also uses the radius of 1.5. Half
    // the chord there is sqrt(2.25 - 1.96) = 0.539, so the entry is at 4.461.
    ASSERT_TRUE(Physics::cast(Ray({1.4f, -5, 10}, {0, 1, 0}), hit));
    EXPECT_NEAR(hit.distance, 5.0f - std::sqrt(1.5f * 1.5f - 1.4f * 1.4f), 1e-4f);
}

MeshPtr makeMesh(std::vector<Vec3> positions, std::vector<std::vector<uint32_t>> subMeshes) {
    auto m = std::make_shared<Mesh>();
    m->positions = std::move(positions);
    m->subMeshes = std::move(subMeshes);
    // Must come after the positions are in place, since the bounds are taken from them.
    m->recalculateBounds();
    return m;
}

// A right triangle in the local xy plane and, in a second sub-mesh, a copy one unit behind it.
struct MeshCase {
    const char* what;
    Vec3 origin, direction;
    bool hits;
    float distance;
    Vec3 normal;
    // Counted on through the sub-meshes, so the single triangle of the second one is number 1.
    // Rows with no hit carry -1, which is not compared.
    int triangle;
};

TEST(Raycast, MeshCollidersAreExactAndTwoSided) {
    const std::vector<MeshCase> cases = {
        {"inside the first triangle, from the front",
         {0.4f, 0.4f, -5},
         {0, 0, 1},
         true,
         5.0f,
         {0, 0, -1},
         0},
        {"from the back meets the second one first",
         {0.4f, 0.4f, 5},
         {0, 0, -1},
         true,
         4.0f,
         {0, 0, 1},
         1},
        {"inside the bounds but past the hypotenuse",
         {1.6f, 1.6f, -5},
         {0, 0, 1},
         false,
         0,
         {},
         -1},
        {"outside the bounds", {3, 0.2f, -5}, {0, 0, 1}, false, 0, {}, -1},
        {"grazing along the plane", {-1, 0.5f, 0}, {1, 0, 0}, false, 0, {}, -1},
        {"slanted ray", {0, 0.4f, -5}, {0.4f, 0, 5}, true, std::sqrt(0.16f + 25.0f), {0, 0, -1}, 0},
    };
    Engine e;
    GameObject* o = GameObject::create("mesh");
    o->transform().setLocalScale({2, 2, 1});  // the triangle spans 0..2 in x and y
    auto* mc = o->addComponent<MeshCollider>();
    // The second triangle is wound the other way round. By their winding the first faces +z and
    // the second -z, so in both the front and the back case the triangle faces along the ray. The
    // hit must still be reported, with the normal turned to point against the ray.
    mc->sharedMesh = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}},
                              {{0, 1, 2}, {3, 5, 4}});
    // One scene serves every case, because a cast changes nothing in it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RayHit hit;
        Ray ray(c.origin, c.direction);
        ASSERT_EQ(Physics::cast(ray, hit), c.hits);
        if (c.hits) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
            EXPECT_TRUE(approxEqual(hit.point, ray.getPoint(c.distance), 1e-4f));
            EXPECT_TRUE(approxEqual(hit.normal, c.normal, 1e-5f));
            EXPECT_EQ(hit.triangleIndex, c.triangle);
            EXPECT_EQ(hit.collider, mc);
        }
    }
}

TEST(Raycast, MeshColliderFollowsRotationAndSurvivesBadData) {
    Engine e;
    GameObject* o = GameObject::create("mesh");
    o->transform().setPosition({0, 0, 10});
    o->transform().setEulerAngles({0, 90, 0});  // the local xy plane now faces along x
    auto* mc = o->addComponent<MeshCollider>();
    RayHit hit;
    // A collider may be added before its mesh is set; until then it meets nothing.
    EXPECT_FALSE(Physics::cast(Ray({-5, 0.2f, 10}, {1, 0, 0}), hit)) << "no mesh yet";

    // Triangle 0 indexes past the positions and is skipped; triangle 1 is a big valid one.
    mc->sharedMesh =
        makeMesh({{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}}, {{0, 1, 9}, {0, 3, 1, 0, 2, 3}});
    // The turned mesh lies in the plane x = 0, so a ray from x -5 meets it after 5 units, at 0.2
    // up and 0.2 along z from the mesh's centre.
    ASSERT_TRUE(Physics::cast(Ray({-5, 0.2f, 10.2f}, {1, 0, 0}), hit));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-5f);
    EXPECT_TRUE(approxEqual(hit.normal, Vec3(-1, 0, 0), 1e-5f));
    // The skipped triangle keeps its number 0, so the two that make up the square are 1 and 2.
    // They share a diagonal, and a hit on either will do.
    EXPECT_GE(hit.triangleIndex, 1);
}

// Scaling the points by 2 along x turns the normal of x + y + z = 1 into (1/2, 1, 1), of length
// 1.5, which is (1, 2, 2) / 3. Scaling the normal like a point would give (2, 1, 1) instead. At x
// 0.5 and y 0.25 the plane has z = 1 - 0.25 - 0.25 = 0.5, so a ray from z -5 travels 5.5.
TEST(Raycast, SlantedTriangleNormalUnderUnevenScale) {
    Engine e;
    GameObject* o = GameObject::create("mesh");
    o->transform().setLocalScale({2, 1, 1});  // world plane x / 2 + y + z = 1
    o->addComponent<MeshCollider>()->sharedMesh =
        makeMesh({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 2}});
    RayHit hit;
    ASSERT_TRUE(Physics::cast(Ray({0.5f, 0.25f, -5}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-5f);
    EXPECT_TRUE(approxEqual(hit.normal, Vec3(-1, -2, -2) / 3.0f, 1e-5f))
        << "perpendicular to the scaled face, towards the ray";
}

TEST(Raycast, AllHitsComeNearestFirstWithoutGrowingTheBuffer) {
    Engine e;
    // Made out of order, so that creation order cannot pass for order by distance. The front faces
    // are at 2.5, 5.5 and 8.5.
    makeBox("c", {0, 0, 9});
    makeBox("a", {0, 0, 3});
    makeBox("b", {0, 0, 6});
    makeBox("aside", {5, 0, 6});
    std::vector<RayHit> hits;
    ASSERT_EQ(Physics::castAll(Ray({0, 0, 0}, {0, 0, 1}), hits), 3u);
    std::vector<std::string> names;
    for (const RayHit& h : hits) {
        names.push_back(hitName(h));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-5f);

    const RayHit* storage = hits.data();
    // The range of 6 cuts off the box at 8.5. Two hits fit where three were, and the old contents
    // are replaced, not added to.
    EXPECT_EQ(Physics::castAll(Ray({0, 0, 0}, {0, 0, 1}), hits, 6.0f), 2u);
    EXPECT_EQ(hits.data(), storage) << "the caller's buffer is reused";
    EXPECT_EQ(Physics::castAll(Ray({0, 0, 0}, {0, 0, -1}), hits), 0u);
}

}  // namespace

// The kept answer is the fresh one (the expected collider, or no hit for an empty name).
static void expectKeptIsFresh(bool gotKept, const RayHit& kept, bool gotFresh, const RayHit& fresh,
                       const std::string& expected) {
    EXPECT_EQ(gotKept, !expected.empty());
    // Checked even when the expectation above fails, to tell a stale kept answer from a wrong
    // expectation shared by both casts.
    EXPECT_EQ(gotFresh, gotKept);
    if (gotKept && gotFresh) {
        EXPECT_EQ(hitName(kept), expected);
        EXPECT_EQ(kept.collider, fresh.collider);
        // Compared exactly, not within a tolerance: a kept answer has to be the very one a fresh
        // cast gives.
        EXPECT_EQ(kept.distance, fresh.distance);
        EXPECT_TRUE(kept.point == fresh.point);
    }
}

// A kept cast answers as a fresh one would after whatever changed since the last ask.
struct KeptCase {
    const char* what;
    // The ray comes by reference, so a case can ask about a different one the second time. It then
    // goes to the kept and the fresh cast alike.
    std::function<void(GameObject& nearObj, GameObject& farObj, Ray& ray)> change;
    std::string expected;  // empty: no hit
};

// Changes made through transforms, components or the tree must show within the same frame. A size
// or centre written straight into the collider has to show just from the next frame on, which is
// why that case runs one.
TEST(Raycast, KeptCastAnswersAsAFreshCastAfterAChange) {
    const std::vector<KeptCase> cases = {
        {"nothing changed", [](GameObject&, GameObject&, Ray&) {}, "near"},
        {"the near box moved off the ray",
         [](GameObject& n, GameObject&, Ray&) { n.transform().setPosition({5, 0, 5}); }, "far"},
        {"its parent moved it off the ray",
         [](GameObject& n, GameObject& f, Ray&) {
             GameObject* holder = GameObject::create("holder");
             // Both boxes hang under the holder, so raising it takes both off the ray. Neither box
             // has its own position set, so the change has to be noticed through the parent.
             n.transform().setParent(&holder->transform());
             f.transform().setParent(&holder->transform());
             // Asked again once the tree is built, so the move below is all that changes.
             RayHit before;
             Engine::get().module<Physics>().raycastKept(Ray({0, 0, 0}, {0, 0, 1}), before);
             holder->transform().setPosition({0, 5, 0});
         },
         ""},
        {"the near collider disabled",
         [](GameObject& n, GameObject&, Ray&) { n.getComponent<BoxCollider>()->setEnabled(false); },
         "far"},
        {"the near object deactivated",
         [](GameObject& n, GameObject&, Ray&) { n.setActive(false); }, "far"},
        {"a clone in front",
         [](GameObject& n, GameObject&, Ray&) {
             Engine::get().clone(n, Vec3(0, 0, 2), Quat::identity())->setName("copy");
         },
         "copy"},
        {"a new box in a new root in front",
         [](GameObject&, GameObject&, Ray&) { makeBox("new", {0, 0, 1}); }, "new"},
        {"another ray",
         [](GameObject&, GameObject&, Ray& r) { r = Ray({0, 0, 20}, {0, 0, -1}); }, "far"},
        {"an object with no collider moved",
         [](GameObject&, GameObject&, Ray&) {
             // Stands on the ray in front of the near box, but with no collider there is nothing
             // to meet.
             GameObject::create("bystander")->transform().setPosition({0, 0, 3});
         },
         "near"},
        {"the near box moved off and back",
         [](GameObject& n, GameObject&, Ray&) {
             n.transform().setPosition({5, 0, 5});
             n.transform().setPosition({0, 0, 5});
         },
         "near"},
        {"the next frame sees a size set directly",
         [](GameObject& n, GameObject&, Ray&) {
             // The sizes are picked to tell old from new. At x 0.2 a box of half width 0.5 would
             // still cover the ray at x 0, while one of 0.005 does not, so the far box is the
             // answer just when the new size is used.
             n.getComponent<BoxCollider>()->size = Vec3(0.01f, 0.01f, 0.01f);
             n.transform().setPosition({0.2f, 0, 5});
             Engine::get().frame();
         },
         "far"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        GameObject* farObj = makeBox("far", {0, 0, 10});
        GameObject* nearObj = makeBox("near", {0, 0, 5});
        Physics& physics = e.module<Physics>();
        Ray ray({0, 0, 0}, {0, 0, 1});
        RayHit first;
        // Fills the kept answer before the change; without this ask the next one would be a first
        // cast and prove nothing.
        ASSERT_TRUE(physics.raycastKept(ray, first));
        EXPECT_EQ(hitName(first), "near");
        c.change(*nearObj, *farObj, ray);
        RayHit kept, fresh;
        // The kept cast is asked before the fresh one, so the fresh one cannot have helped it.
        bool gotKept = physics.raycastKept(ray, kept);
        bool gotFresh = physics.raycast(ray, fresh);
        expectKeptIsFresh(gotKept, kept, gotFresh, fresh, c.expected);
    }
}

// Relies on no frame running in the whole test, since a frame would let the kept cast see the new
// centre. Together with the case above that sets a size and then runs a frame, it marks out what a
// caller can count on after writing a collider's fields.
TEST(Raycast, KeptCastIsReusedWhileNothingWatchedChanges) {
    Engine e;
    GameObject* nearObj = makeBox("near", {0, 0, 5});
    makeBox("far", {0, 0, 10});
    Physics& physics = e.module<Physics>();
    const Ray ray({0, 0, 0}, {0, 0, 1});
    RayHit hit;
    ASSERT_TRUE(physics.raycastKept(ray, hit));
    // A shape field set directly is not watched: within the frame the kept answer stands, which
    // shows it was not cast again.
    nearObj->getComponent<BoxCollider>()->center = Vec3(0, 5, 0);
    ASSERT_TRUE(physics.raycastKept(ray, hit));
    EXPECT_EQ(hitName(hit), "near");
    // The plain cast reads the centre as it is now: the near box has gone 5 units up, so the ray
    // goes on to the far one.
    ASSERT_TRUE(physics.raycast(ray, hit));
    EXPECT_EQ(hitName(hit), "far");
}

// A kept cast through a screen point answers as the camera's fresh ray would, whatever of the
// camera, its lens or the screen changed since the last ask.
struct KeptScreenCase {
    const char* what;
    // Either argument may be altered. A case that asks in between does so to make its last
    // statement the one change the kept cast has to notice.
    std::function<void(Camera& cam, Vec2& point)> change;
    std::string expected;  // empty: no hit
};

TEST(Raycast, KeptScreenCastFollowsTheCameraItsLensAndTheScreen) {
    // On a 1080 x 1920 screen the point three quarters up looks 0.29 up per unit ahead: the
    // box above the centre one, ten units away.
    const Vec2 high(540, 1440);
    // Declared outside the loop because the engine is handed its address, so it must outlive the
    // engine of the case that uses it. On this screen a point at y 1440 is above the top edge at
    // 960, and the ray climbs past the upper box.
    NullBackend smaller(540, 960);
    const std::vector<KeptScreenCase> cases = {
        {"nothing changed", [](Camera&, Vec2&) {}, "up"},
        {"the camera moved",
         [](Camera& c, Vec2&) {
             // Moving 3 right and 3 down brings the same upward ray to about y 0 at x 3, where the
             // right box stands.
             c.transform().setPosition({3, -3, 0});
         },
         "right"},
        {"the camera's parent moved",
         [](Camera& c, Vec2& p) {
             GameObject* rig = GameObject::create("rig");
             c.transform().setParent(&rig->transform());
             RayHit before;
             Engine::get().module<Physics>().raycastKept(c, p, before);
             rig->transform().setPosition({3, -3, 0});
         },
         "right"},
        {"the camera turned",
         [](Camera& c, Vec2& p) {
             // Uses the middle of the screen, so before the turn the kept answer is the centre box
             // and afterwards the right one.
             p = Vec2(540, 960);
             RayHit before;
             Engine::get().module<Physics>().raycastKept(c, p, before);
             c.transform().lookAt({3, 0, 10});
         },
         "right"},
        {"a narrower field of view", [](Camera& c, Vec2&) { c.fieldOfView = 30; }, ""},
        {"a lens set directly",
         [](Camera& c, Vec2&) {
             // Leaves the camera's fields as they were, so comparing the field of view alone would
             // miss this change.
             c.setProjectionMatrix(Mat4::perspective(30, 0.5625f, 0.3f, 1000));
         },
         ""},
        {"the lens shifted up by a quarter screen",
         [](Camera& c, Vec2&) { c.lensShift = Vec2(0, 0.5f); }, "centre"},
        {"a farther near plane", [](Camera& c, Vec2&) { c.nearClip = 2; }, "up"},
        {"an orthographic lens",
         [](Camera& c, Vec2& p) {
             // Five sixths up: past the upper box through the perspective lens, on it through
             // an orthographic one five units high.
             p = Vec2(540, 1600);
             RayHit before;
             Engine::get().module<Physics>().raycastKept(c, p, before);
             // The point is 640 / 960 = 0.667 of the half height up. In perspective that is 0.667
             // * 0.577 = 0.385 per unit, about 3.7 up at the box and over its top at 3.5. With an
             // orthographic half height of 5 it is 3.33, on the box.
             c.orthographic = true;
         },
         "up"},
        {"a narrower orthographic lens",
         [](Camera& c, Vec2& p) {
             c.orthographic = true;
             // At a half height of 12 the point lies 8 units up, above every box. Going down to 5
             // brings it to 3.33, so the size has to be noticed while the camera stays
             // orthographic.
             c.orthographicSize = 12;
             p = Vec2(540, 1600);
             RayHit before;
             Engine::get().module<Physics>().raycastKept(c, p, before);
             c.orthographicSize = 5;
         },
         "up"},
        {"the fields again after a lens set directly",
         [](Camera& c, Vec2& p) {
             c.setProjectionMatrix(Mat4::perspective(30, 0.5625f, 0.3f, 1000));
             RayHit before;
             Engine::get().module<Physics>().raycastKept(c, p, before);
             // Back to the camera's own fields, which were never altered: the kept miss through
             // the 30 degree lens must not outlive that lens.
             c.resetProjectionMatrix();
         },
         "up"},
        {"another lens set directly",
         [](Camera& c, Vec2& p) {
             c.setProjectionMatrix(Mat4::perspective(30, 0.5625f, 0.3f, 1000));
             RayHit before;
             Engine::get().module<Physics>().raycastKept(c, p, before);
             // A matrix was set before and is set after, so noticing that the lens is set directly
             // is not enough; its contents have to be compared.
             c.setProjectionMatrix(Mat4::perspective(60, 0.5625f, 0.3f, 1000));
         },
         "up"},
        {"another point", [](Camera&, Vec2& p) { p = Vec2(540, 960); }, "centre"},
        {"a smaller screen", [&smaller](Camera&, Vec2&) { Engine::get().setBackend(&smaller); },
         ""},
        {"the next frame", [](Camera&, Vec2&) { Engine::get().frame(); }, "up"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        makeBox("centre", {0, 0, 10});
        makeBox("right", {3, 0, 10});
        makeBox("up", {0, 3, 10});
        Camera* cam = GameObject::create("camera")->addComponent<Camera>();
        Physics& physics = e.module<Physics>();
        Vec2 point = high;
        RayHit first;
        ASSERT_TRUE(physics.raycastKept(*cam, point, first));
        // Confirms that the kept answer starts as the upper box, so cases that expect something
        // else really do need it to change.
        EXPECT_EQ(hitName(first), "up");
        c.change(*cam, point);
        RayHit kept, fresh;
        bool gotKept = physics.raycastKept(*cam, point, kept);
        bool gotFresh = physics.raycast(cam->screenPointToRay(point), fresh);
        expectKeptIsFresh(gotKept, kept, gotFresh, fresh, c.expected);
    }
}

// Casts after casts: each sees the box where its transform and ancestors put it now.
TEST(Raycast, EachCastSeesTheBoxWhereverItsAncestorsMovedItSinceTheLastOne) {
    struct Move {
        const char* what;
        std::function<void(GameObject& box, GameObject& parent, GameObject& grand)> apply;
        bool hit;  // whether a ray along +z from the origin meets the box afterwards
    };
    const std::vector<Move> moves = {
        {"nothing", [](GameObject&, GameObject&, GameObject&) {}, true},
        {"the box itself",
         [](GameObject& b, GameObject&, GameObject&) { b.transform().setLocalPosition({3, 0, 0}); },
         false},
        {"back again",
         [](GameObject& b, GameObject&, GameObject&) { b.transform().setLocalPosition({0, 0, 0}); },
         true},
        {"the grandparent",
         [](GameObject&, GameObject&, GameObject& g) { g.transform().setPosition({0, 4, 0}); },
         false},
        {"the parent back under the ray",
         [](GameObject&, GameObject& p, GameObject&) { p.transform().setLocalPosition({0, -4, 5}); },
         true},
        {"the grandparent turned away",
         [](GameObject&, GameObject&, GameObject& g) {
             g.transform().setRotation(Quat::fromEuler({0, 90, 0}));
         },
         false},
        {"the box moved to another parent",
         [](GameObject& b, GameObject&, GameObject&) {
             GameObject* other = GameObject::create("other");
             other->transform().setPosition({0, 0, 8});
             // Passing false keeps the local position of zero, so the box lands on its new parent
             // at z 8, clear of the old ancestors and their turn.
             b.transform().setParent(&other->transform(), false);
         },
         true},
        {"the parent shrunk to nothing",
         [](GameObject& b, GameObject&, GameObject&) {
             // Asks for the parent at this moment, which is the one given by the move before, not
             // the parent made at the start.
             b.transform().parent()->setLocalScale({0, 0, 0});
         },
         false},
    };
    Engine e;
    GameObject* grand = GameObject::create("grand");
    GameObject* parent = GameObject::create("parent", &grand->transform());
    parent->transform().setLocalPosition({0, 0, 5});
    GameObject* box = makeBox("box", {0, 0, 5});
    // Passing true keeps the box where it is in the world. The parent is at the same place, so the
    // box's local position becomes zero, the value the third move puts back.
    box->transform().setParent(&parent->transform(), true);
    const Ray ray({0, 0, 0}, {0, 0, 1});
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        m.apply(*box, *parent, *grand);
        RayHit hit;
        EXPECT_EQ(Physics::cast(ray, hit), m.hit);
        if (m.hit) {
            EXPECT_EQ(hitName(hit), "box");
        }
        // The first cast after a move may bring stored values up to date; the second shows that
        // what it stored is right as well.
        EXPECT_EQ(Physics::cast(ray, hit), m.hit) << "a second cast answers otherwise";
    }
}

// The near face of a box moves with its scale and turn, cast after cast: the box is met in its
// own space, and that space follows every change of its pose.
TEST(Raycast, EachCastMeetsTheBoxFaceWhereItsScaleAndTurnPutItNow) {
    // Each distance is 5 less half the extent along z: a scale of 2 gives 5 - 1 = 4, a depth of 4
    // gives 3, and a width of 3 turned a quarter gives 5 - 1.5 = 3.5. The last pose equals the
    // first, to show that nothing of the poses between is left behind.
    struct Pose {
        const char* what;
        Vec3 scale;
        Vec3 euler;
        float distance;  // along +z from the origin to the face the ray enters
    };
    const Pose poses[] = {
        {"as made", {1, 1, 1}, {0, 0, 0}, 4.5f},
        {"twice as big", {2, 2, 2}, {0, 0, 0}, 4.0f},
        {"deeper only", {1, 1, 4}, {0, 0, 0}, 3.0f},
        {"long sideways, turned a quarter about y", {3, 1, 1}, {0, 90, 0}, 3.5f},
        {"as made again", {1, 1, 1}, {0, 0, 0}, 4.5f},
    };
    Engine e;
    GameObject* box = makeBox("box", {0, 0, 5});
    const Ray ray({0, 0, 0}, {0, 0, 1});
    for (const Pose& p : poses) {
        SCOPED_TRACE(p.what);
        // Scale and turn are both written for every pose, so none depends on the one before.
        box->transform().setLocalScale(p.scale);
        box->transform().setLocalRotation(Quat::fromEuler(p.euler));
        // The first ask comes right after the change and the second with nothing changed since,
        // and both must give the same face.
        for (int ask = 0; ask < 2; ++ask) {
            RayHit hit;
            ASSERT_TRUE(Physics::cast(ray, hit));
            EXPECT_NEAR(hit.distance, p.distance, 1e-4f);
            EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f) << "the face turned to the ray";
        }
    }
}

// What a box keeps for the first, rough test of a cast goes out of date with its matrix and with
// its centre and size, which are written straight into the collider: after each kind of change a
// kept box answers every ray as a box made afresh in the same place does, to the bit.
TEST(Raycast, AKeptBoxAnswersAsAFreshOneAfterEachKindOfChange) {
    // Holds the whole pose and shape, so the same values can be written to the kept box and to a
    // fresh one.
    struct Shape {
        Vec3 parentAt;
        Vec3 at;  // under the parent
        Vec3 euler;
        Vec3 scale;
        Vec3 center;
        Vec3 size;
    };
    struct Step {
        const char* what;
        std::function<void(Shape&)> change;
    };
    // Each step alters the shape the earlier ones left, until the last sets it back to the start.
    // Thus the centre moves while the box is still 3 wide: it then spans x 2.5 to 5.5, and the ray
    // at x 4 meets it while those near x 0 pass by. An outdated rough test would go wrong in both
    // directions, by turning away rays that now hit or by letting old ones through.
    const std::vector<Step> steps = {
        {"as made", [](Shape&) {}},
        {"grown", [](Shape& s) { s.size = {3, 3, 1}; }},
        {"its centre moved off the rays", [](Shape& s) { s.center = {4, 0, 0}; }},
        {"its centre back", [](Shape& s) { s.center = {0, 0.5f, 0}; }},
        {"shrunk to a sliver", [](Shape& s) { s.size = {0.05f, 0.05f, 0.05f}; }},
        {"flat", [](Shape& s) { s.size = {2, 2, 0}; }},
        {"its own pose", [](Shape& s) { s.at = {1, 0, 1}; }},
        {"turned", [](Shape& s) { s.euler = {0, 45, 30}; }},
        {"scaled", [](Shape& s) { s.scale = {2, 0.5f, 1}; }},
        {"its parent moved", [](Shape& s) { s.parentAt = {-2, 1, 6}; }},
        {"all back", [](Shape& s) { s = Shape{{0, 0, 5}, {}, {}, {1, 1, 1}, {}, {1, 1, 1}}; }},
    };
    // Chosen around the edges the steps move. The rays at x 0.45 and 0.55 lie either side of the
    // first box's half width of 0.5, and the one at 1.4, 1.4 misses that box but meets it once
    // grown to a half width of 1.5. One runs sideways and one slants, so other faces are tried
    // too.
    const std::vector<Ray> rays = {
        Ray({0, 0, 0}, {0, 0, 1}),          Ray({0.45f, 0, 0}, {0, 0, 1}),
        Ray({0.55f, 0, 0}, {0, 0, 1}),      Ray({1.4f, 1.4f, 0}, {0, 0, 1}),
        Ray({-3, 0.5f, 5}, {1, 0, 0}),      Ray({0, 0, 0}, Vec3(0.2f, 0.1f, 1).normalized()),
        Ray({4, 0.2f, 0}, {0, 0, 1}),       Ray({-2, 1, 0}, {0, 0, 1}),
    };
    // The kept and the fresh box stand in exactly the same place, so layers are what tells them
    // apart: a mask of 1 << 1 sees the kept one alone.
    constexpr int kKept = 1, kFresh = 2, kRetired = 3;
    // Writes every value on each call, changed or not, and puts centre and size straight into the
    // collider, where no setter can announce them.
    auto place = [](GameObject& parent, GameObject& box, const Shape& s) {
        parent.transform().setPosition(s.parentAt);
        box.transform().setLocalPosition(s.at);
        box.transform().setLocalRotation(Quat::fromEuler(s.euler));
        box.transform().setLocalScale(s.scale);
        auto* c = box.getComponent<BoxCollider>();
        c->center = s.center;
        c->size = s.size;
    };
    // The parent gets the layer too, but the box alone has a collider and can be hit. Both
    // pointers come back because the steps move parent and box separately.
    auto make = [](const char* name, int layer) {
        GameObject* parent = GameObject::create(name);
        GameObject* box = GameObject::create(name, &parent->transform());
        box->addComponent<BoxCollider>();
        parent->setLayer(layer);
        box->setLayer(layer);
        return std::make_pair(parent, box);
    };
    Engine e;
    Shape shape{{0, 0, 5}, {}, {}, {1, 1, 1}, {}, {1, 1, 1}};
    // Made once, outside the loop, so that whatever it holds from one step is still there when the
    // next one changes it.
    auto [keptParent, kept] = make("kept", kKept);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(shape);
        place(*keptParent, *kept, shape);
        // Made anew for each step and never cast at before, so it can hold nothing outdated and
        // serves as the reference.
        auto [freshParent, fresh] = make("fresh", kFresh);
        place(*freshParent, *fresh, shape);
        for (size_t r = 0; r < rays.size(); ++r) {
            SCOPED_TRACE(r);
            RayHit a, b;
            const bool hitKept = Physics::cast(rays[r], a, 100.0f, 1 << kKept);
            // Whether the ray hits at all is left to the fresh box, so the table needs no expected
            // distances, even for odd shapes such as the flat one.
            ASSERT_EQ(hitKept, Physics::cast(rays[r], b, 100.0f, 1 << kFresh));
            if (hitKept) {
                // Equal to the bit, not nearly: both boxes have the same values and should go
                // through the same arithmetic, so a difference would point to something left over
                // in the kept one.
                EXPECT_EQ(a.distance, b.distance);
                EXPECT_EQ(a.point, b.point);
                EXPECT_EQ(a.normal, b.normal);
            }
        }
        // The fresh box stays in the scene but moves to a layer that neither mask includes; left
        // where it is, it would be met in later steps along with the next fresh one.
        fresh->setLayer(kRetired);
    }
}
