// The launch preview the physics module answers, against what a body then flies; and physics
// layers: masks for casts and pairs of layers that never trigger each other.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Steps the module by hand with no frame run, so the body has taken exactly k fixed steps when the
// preview is asked for that time. The preview starts from the launch values on each ask, while the
// body adds up rounding for 100 steps, hence the tolerance of 1e-3. The sideways case bends the
// path along x, which an answer that reads just the y of gravity would fail.
TEST(Flight, PreviewIsWhereTheBodyIsAtEveryFixedStep) {
    struct Case {
        const char* what;
        Vec3 start, velocity, gravity;
    };
    const std::vector<Case> cases = {
        {"lob up and right", {0, 1, 0}, {3, 6, 0}, {0, -9.81f, 0}},
        {"thrown down and back", {2, 5, 1}, {-1, -2, 4}, {0, -9.81f, 0}},
        {"sideways gravity", {0, 0, 0}, {0, 4, 0}, {2, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        Physics& physics = e.module<Physics>();
        physics.gravity = c.gravity;
        GameObject* o = GameObject::create("ball");
        o->transform().setPosition(c.start);
        auto* rb = o->addComponent<RigidBody>();
        rb->addForce(c.velocity, ForceMode::VelocityChange);
        for (int k = 1; k <= 100; ++k) {
            physics.afterFixedStep(Time::kFixedStep);
            Vec3 predicted = physics.flightPoint(c.start, c.velocity, k * Time::kFixedStep);
            ASSERT_TRUE(approxEqual(o->transform().position(), predicted, 1e-3f)) << "step " << k;
        }
    }
}

TEST(Flight, ThePreviewLagsTheClosedFormParabolaByHalfATimeStep) {
    Engine e;
    const Physics& physics = e.module<Physics>();
    const float t = 0.1f;
    Vec3 p = physics.flightPoint({}, {2, 4, 0}, t);
    EXPECT_FLOAT_EQ(p.x, 0.2f);
    // Velocity changes before position in a step, so after n steps of length d gravity has moved
    // the body by g * d * d * n(n + 1) / 2. With t = n * d that is g / 2 * (t * t + t * d), where
    // the parabola has t * t alone.
    EXPECT_NEAR(p.y, 4 * t - 0.5f * 9.81f * (t * t + t * Time::kFixedStep), 1e-6f);
    EXPECT_EQ(physics.flightPoint({1, 2, 3}, {5, 5, 5}, 0), Vec3(1, 2, 3));
}

TEST(Layers, MaskOfTakesOnlyRealLayers) {
    EXPECT_EQ(Physics::maskOf({}), 0);
    EXPECT_EQ(Physics::maskOf({0, 3}), 0b1001);
    // The shift is done unsigned because bit 31 is the sign bit of an int; the mask comes out
    // negative and is still a valid one.
    EXPECT_EQ(Physics::maskOf({31}), static_cast<int>(1u << 31));
    // Numbers outside 0..31 add no bit, so what is left is 1 << 2.
    EXPECT_EQ(Physics::maskOf({-1, 32, 2}), 0b100);
}

TEST(Layers, CastsSeeOnlyTheMaskedLayers) {
    Engine e;
    auto wall = [](const char* name, float z, int layer) {
        GameObject* o = GameObject::create(name);
        o->transform().setPosition({0, 0, z});
        o->setLayer(layer);
        o->addComponent<BoxCollider>();
    };
    wall("near", 2, 1);
    wall("far", 6, 4);
    const Ray ray({0, 0, -5}, {0, 0, 1});
    struct Case {
        int mask;
        const char* hit;  // empty: nothing
    };
    const std::vector<Case> cases = {
        {Physics::kAllLayers, "near"},
        {Physics::maskOf({4}), "far"},
        {Physics::maskOf({1, 4}), "near"},
        {Physics::maskOf({0, 2}), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        RayHit hit;
        bool found = Physics::cast(ray, hit, Physics::kInfinity, c.mask);
        // The collider is read just when the cast reports a hit; a miss compares as an empty name.
        EXPECT_EQ(found ? hit.collider->gameObject().name() : std::string(), c.hit);
    }
}

class EnterCount : public ComponentOf<EnterCount> {
  public:
    int enters = 0;

  protected:
    // Runs on the zone's side of the pair, where the test reads the count.
    void onTriggerEnter(Collider&) override { ++enters; }
};

TEST(Layers, PairsSetApartNeverTrigger) {
    struct Case {
        const char* what;
        int zoneLayer, bodyLayer;
        bool apart;  // the two layers told not to interact
        int enters;
    };
    const std::vector<Case> cases = {
        {"layers interact by default", 3, 5, false, 1},
        {"set apart", 3, 5, true, 0},
        {"set apart, same layer", 6, 6, true, 0},
        {"another pair set apart", 3, 7, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        Physics& physics = e.module<Physics>();
        if (c.apart) {
            physics.setLayersInteract(c.zoneLayer, c.bodyLayer, false);
        } else {
            // Shares layer 5 with the first case's pair, so a setting kept per layer instead of
            // per pair would lose the enter expected there.
            physics.setLayersInteract(5, 6, false);  // an unrelated pair
        }
        GameObject* zone = GameObject::create("zone");
        zone->setLayer(c.zoneLayer);
        zone->addComponent<BoxCollider>()->isTrigger = true;
        auto* count = zone->addComponent<EnterCount>();
        GameObject* body = GameObject::create("body");
        body->setLayer(c.bodyLayer);
        body->addComponent<SphereCollider>();
        // Without gravity the body stays at the origin, inside the zone, for the whole run.
        body->addComponent<RigidBody>()->useGravity = false;
        // The overlap lasts through these frames and still counts one enter, not one for each
        // step.
        e.runFrames(3);
        EXPECT_EQ(count->enters, c.enters);
        EXPECT_EQ(physics.layersInteract(c.zoneLayer, c.bodyLayer), !c.apart);
        EXPECT_EQ(physics.layersInteract(c.bodyLayer, c.zoneLayer), !c.apart) << "symmetric";
    }
}

TEST(Layers, SettingThemBackRestoresTheOverlap) {
    Engine e;
    Physics& physics = e.module<Physics>();
    physics.setLayersInteract(2, 9, false);
    physics.setLayersInteract(2, 9, true);
    EXPECT_TRUE(physics.layersInteract(9, 2));
    physics.setLayersInteract(40, 2, false);  // outside the layers: ignored
    // Layer 40 was never set apart, so it answers with the default, as does layer 2 with itself.
    EXPECT_TRUE(physics.layersInteract(40, 2));
    EXPECT_TRUE(physics.layersInteract(2, 2));
}

}  // namespace
