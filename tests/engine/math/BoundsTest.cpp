/*
 * Checks an axis-aligned box against rays, points and other boxes, and how it grows. The
 * constructor takes a centre and a full size, so the box of size 2 at the origin used in two of
 * the tests spans -1 to 1 on each axis.
 */
#include "engine/math/Bounds.h"

#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "engine/math/Ray.h"

using engine::Bounds;
using engine::Ray;
using engine::Vec3;
using mathtest::near;

TEST(BoundsTest, RayIntersection) {
    const Bounds box(Vec3(0, 0, 0), Vec3(2, 2, 2));
    struct Case {
        const char* name;
        Ray ray;
        bool hit;
        float distance;
    };
    // Distances are lengths along the ray, whatever the length of the direction given. The
    // diagonal goes 4 units on each axis to reach the corner at -1, hence 4 * sqrt(3). The oblique
    // miss has only got to z = -3.8 when x leaves the box at 1.
    const Case cases[] = {
        {"straight in", Ray(Vec3(0, 0, -5), Vec3::forward()), true, 4},
        {"facing away", Ray(Vec3(0, 0, -5), Vec3::back()), false, 0},
        {"passes above", Ray(Vec3(0, 3, -5), Vec3::forward()), false, 0},
        {"from inside", Ray(Vec3(0.5f, 0.2f, 0), Vec3(1, 1, 0)), true, 0},
        {"diagonal", Ray(Vec3(-5, -5, -5), Vec3(1, 1, 1)), true, 4 * std::sqrt(3.0f)},
        {"parallel inside slab", Ray(Vec3(0.5f, -0.9f, -5), Vec3::forward()), true, 4},
        {"parallel outside slab", Ray(Vec3(2, 0, -5), Vec3::forward()), false, 0},
        {"grazes a face", Ray(Vec3(1, 0, -5), Vec3::forward()), true, 4},
        {"box behind", Ray(Vec3(0, 0, 5), Vec3::forward()), false, 0},
        {"oblique miss", Ray(Vec3(-5, 0, -5), Vec3(1, 0, 0.2f)), false, 0},
        {"oblique hit", Ray(Vec3(-5, 0, 0), Vec3(1, 0, 0.1f)), true, 4 * std::sqrt(1.01f)},
    };
    for (const Case& c : cases) {
        float d = -1;
        EXPECT_EQ(box.intersectRay(c.ray, d), c.hit) << c.name;
        // On a miss the distance is left unchecked, so the table's 0 there means nothing.
        if (c.hit) {
            EXPECT_NEAR(d, c.distance, 1e-4f) << c.name;
        }
    }
}

TEST(BoundsTest, ExtentsMinMaxAndGrowth) {
    Bounds b = Bounds::fromMinMax(Vec3(-1, 0, 2), Vec3(3, 4, 6));
    EXPECT_EQ(b.center, Vec3(1, 2, 4));
    EXPECT_EQ(b.extents, Vec3(2, 2, 2));
    EXPECT_EQ(b.size(), Vec3(4, 4, 4));

    b.encapsulate(Vec3(10, 1, 3));  // only x grows
    EXPECT_EQ(b.min(), Vec3(-1, 0, 2));
    EXPECT_EQ(b.max(), Vec3(10, 4, 6));
    // This box spans -5.5 to -4.5 in y and -0.5 to 0.5 in x and z, so only the minimum in y and z
    // moves.
    b.encapsulate(Bounds(Vec3(0, -5, 0), Vec3(1, 1, 1)));
    EXPECT_EQ(b.min(), Vec3(-1, -5.5f, -0.5f));
    EXPECT_EQ(b.max(), Vec3(10, 4, 6));

    Bounds e(Vec3(), Vec3(2, 2, 2));
    // The amount is added to the full size, half on each side: 2 becomes 3, not 4.
    e.expand(1);
    EXPECT_EQ(e.size(), Vec3(3, 3, 3));
    e.expand(Vec3(1, 0, 0));
    EXPECT_EQ(e.size(), Vec3(4, 3, 3));
}

TEST(BoundsTest, ContainmentOverlapAndClosestPoint) {
    const Bounds box(Vec3(0, 0, 0), Vec3(2, 2, 2));
    EXPECT_TRUE(box.contains(Vec3(0, 0, 0)));
    EXPECT_TRUE(box.contains(Vec3(1, -1, 1)));  // corner counts
    EXPECT_FALSE(box.contains(Vec3(1.01f, 0, 0)));

    EXPECT_TRUE(box.intersects(Bounds(Vec3(1.5f, 0, 0), Vec3(1, 1, 1))));
    EXPECT_TRUE(box.intersects(Bounds(Vec3(2, 0, 0), Vec3(2, 2, 2))));  // touching faces
    // The other box starts at y = 1.5, half a unit above this one's top at 1.
    EXPECT_FALSE(box.intersects(Bounds(Vec3(2, 2.5f, 0), Vec3(2, 2, 2))));

    EXPECT_EQ(box.closestPoint(Vec3(0.5f, 0.5f, 0.5f)), Vec3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(box.closestPoint(Vec3(5, -0.5f, -3)), Vec3(1, -0.5f, -1));
    // The closest point is (1, 0, -1), 3 away in x and 4 in z.
    EXPECT_EQ(box.sqrDistance(Vec3(4, 0, -5)), 9.0f + 16.0f);
}
