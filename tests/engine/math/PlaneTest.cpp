/*
 * Checks planes and rays against positions worked out by hand. A plane is built from a normal and
 * a point or from three points, and a ray from an origin and a direction; both normalize, so the
 * distances that come back are in world units. The raycast test feeds the reported distance back
 * through getPoint to confirm that it lands on the plane.
 */
#include "engine/math/Plane.h"

#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "engine/math/Ray.h"

using engine::Plane;
using engine::Ray;
using engine::Vec3;
using mathtest::near;

TEST(PlaneTest, RaycastHitsMissesAndParallel) {
    const Plane ground(Vec3::up(), Vec3(0, 2, 0));  // y = 2
    struct Case {
        Ray ray;
        bool hit;
        float enter;
    };
    // A miss still reports a distance: -5 for a plane five units behind the origin, 0 for a
    // parallel ray. The slanted ray drops one unit while moving one sideways, hence the square
    // root of 2.
    const Case cases[] = {
        {Ray(Vec3(0, 7, 0), Vec3::down()), true, 5},
        {Ray(Vec3(3, -1, 4), Vec3::up() * 10), true, 3},  // from below; direction gets normalized
        {Ray(Vec3(0, 3, 0), Vec3(1, -1, 0)), true, std::sqrt(2.0f)},
        {Ray(Vec3(0, 7, 0), Vec3::up()), false, -5},      // plane is behind
        {Ray(Vec3(0, 7, 0), Vec3::right()), false, 0},    // parallel
        {Ray(Vec3(0, 2, 0), Vec3::forward()), false, 0},  // parallel, in the plane
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a raycast that leaves enter untouched fails.
        float enter = 123;
        EXPECT_EQ(ground.raycast(c.ray, enter), c.hit);
        EXPECT_NEAR(enter, c.enter, 1e-5f);
        if (c.hit) {
            EXPECT_NEAR(c.ray.getPoint(enter).y, 2.0f, 1e-5f);
        }
    }
}

TEST(PlaneTest, ConstructionAndPointQueries) {
    // The order of the points sets the facing: (b - a) x (c - a) is forward x right, which is up.
    Plane p(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(1, 0, 0));
    EXPECT_TRUE(near(p.normal, Vec3::up()));
    EXPECT_EQ(p.distance, 0.0f);

    Plane raised(Vec3(0, 5, 0), Vec3(0, 3, 0));  // normal is normalized
    EXPECT_TRUE(near(raised.normal, Vec3::up()));
    // distance is minus the normal's dot product with a point on the plane, so the height of a
    // point is y - 3: 5 gives 2 and 1 gives -2.
    EXPECT_EQ(raised.distance, -3.0f);
    EXPECT_EQ(raised.getDistanceToPoint(Vec3(9, 5, -1)), 2.0f);
    EXPECT_EQ(raised.getDistanceToPoint(Vec3(0, 1, 0)), -2.0f);
    EXPECT_TRUE(raised.getSide(Vec3(0, 4, 0)));
    EXPECT_FALSE(raised.getSide(Vec3(0, 2, 0)));
    EXPECT_TRUE(near(raised.closestPointOnPlane(Vec3(4, -7, 2)), Vec3(4, 3, 2)));
    EXPECT_TRUE(raised.flipped().getSide(Vec3(0, 2, 0)));

    Plane tilted(Vec3(1, 1, 0), Vec3(1, 0, 0));
    // From (1, 0, 0) to (2, 1, 0) is (1, 1, 0), which lies along the normal, so its whole length
    // counts.
    EXPECT_NEAR(tilted.getDistanceToPoint(Vec3(2, 1, 0)), std::sqrt(2.0f), 1e-5f);
}

TEST(RayTest, DirectionIsUnitSoDistancesAreWorldUnits) {
    Ray r(Vec3(1, 2, 3), Vec3(0, 0, 10));
    EXPECT_EQ(r.direction, Vec3::forward());
    EXPECT_TRUE(near(r.getPoint(4), Vec3(1, 2, 7)));
    EXPECT_TRUE(near(Ray(Vec3(), Vec3(3, 4, 0)).direction, Vec3(0.6f, 0.8f, 0)));
}
