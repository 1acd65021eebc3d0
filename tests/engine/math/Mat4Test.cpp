/*
 * Checks 4x4 matrices: building them from position, rotation and scale, inverting, multiplying,
 * projecting and viewing. Vectors stand on the right of a matrix, so in a product the rightmost
 * factor acts first. The poses below are shared by the two TRS tests, and the others build
 * matrices of their own. View space looks along +z, and the projections send depth to the range -1
 * to 1.
 */
#include "engine/math/Mat4.h"

#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"

using engine::Mat4;
using engine::Quat;
using engine::Vec3;
using engine::Vec4;
using mathtest::near;

namespace {

struct Pose {
    Vec3 position, euler, scale;
};
// The poses run from the identity to mixed turns with uneven scale, a small scale far from the
// origin, and a negative scale, which turns the determinant negative.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-5, 0.5f, 12}, {30, -45, 170}, {2, 0.5f, 3}},
    {{100, -200, 50}, {89, 10, -10}, {0.1f, 0.1f, 0.1f}},
    {{0, 0, 0}, {0, 0, 0}, {-1, 1, 1}},  // mirrored
};

}  // namespace

TEST(Mat4Test, TrsTimesInverseIsIdentity) {
    for (const Pose& p : kPoses) {
        Mat4 m = Mat4::trs(p.position, Quat::fromEuler(p.euler), p.scale);
        // The inverse is tried on both sides, within a tolerance because the products round.
        EXPECT_TRUE(approxEqual(m * m.inverse(), Mat4::identity(), 1e-4f));
        EXPECT_TRUE(approxEqual(m.inverse() * m, Mat4::identity(), 1e-4f));
    }
}

TEST(Mat4Test, TrsScalesThenRotatesThenMoves) {
    const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.5f, -2, 7}};
    for (const Pose& p : kPoses) {
        Quat q = Quat::fromEuler(p.euler);
        Mat4 m = Mat4::trs(p.position, q, p.scale);
        EXPECT_TRUE(
            approxEqual(m, Mat4::translate(p.position) * Mat4::rotate(q) * Mat4::scale(p.scale)));
        for (const Vec3& v : points) {
            // The same steps done by hand: scale per component, then turn, then move.
            // multiplyVector has to leave out the move, so its expected value lacks p.position.
            Vec3 expected = p.position + q * (p.scale * v);
            EXPECT_TRUE(near(m.multiplyPoint3x4(v), expected, 1e-3f));
            EXPECT_TRUE(near(m.multiplyPoint(v), expected, 1e-3f));
            EXPECT_TRUE(near(m.multiplyVector(v), q * (p.scale * v), 1e-3f));
        }
    }
}

TEST(Mat4Test, ColumnMajorLayoutForUpload) {
    Mat4 t = Mat4::translate(Vec3(1, 2, 3));
    // Element (row, column) sits at column * 4 + row, so the translation in column 3 starts at 3 *
    // 4 + 0 = 12.
    EXPECT_EQ(t.data()[12], 1.0f);
    EXPECT_EQ(t.data()[13], 2.0f);
    EXPECT_EQ(t.data()[14], 3.0f);
    EXPECT_EQ(t.get(0, 3), 1.0f);
    EXPECT_EQ(t.translation(), Vec3(1, 2, 3));

    Mat4 m;
    m.set(2, 1, 7.0f);  // row 2, column 1
    EXPECT_EQ(m.data()[1 * 4 + 2], 7.0f);
    // A default Mat4 is the identity, which is where the 1 beside the 7 comes from here and in the
    // row below.
    EXPECT_EQ(m.column(1), Vec4(0, 1, 7, 0));
    EXPECT_EQ(m.row(2), Vec4(0, 7, 1, 0));
    EXPECT_EQ(m.transpose().get(1, 2), 7.0f);
}

TEST(Mat4Test, ProductComposesTransforms) {
    Mat4 a = Mat4::trs(Vec3(1, 2, 3), Quat::fromEuler(10, 20, 30), Vec3(2, 2, 2));
    Mat4 b = Mat4::trs(Vec3(-4, 0, 1), Quat::fromEuler(-60, 0, 5), Vec3(1, 3, 0.5f));
    Vec3 p(0.7f, -1.1f, 2.5f);
    EXPECT_TRUE(near((a * b).multiplyPoint(p), a.multiplyPoint(b.multiplyPoint(p)), 1e-4f));
    Vec4 h = a * Vec4(p, 1.0f);
    EXPECT_TRUE(near(h.xyz(), a.multiplyPoint3x4(p), 1e-4f));
    // Neither factor has a perspective part, so w stays exactly 1 and no divide is needed.
    EXPECT_EQ(h.w, 1.0f);
}

TEST(Mat4Test, ProjectionsMapNearAndFarToMinusOneAndOne) {
    const float n = 0.3f, f = 1000.0f;
    const Mat4 persp = Mat4::perspective(60, 16.0f / 9.0f, n, f);
    const Mat4 ortho = Mat4::orthographic(-4, 4, -2, 2, n, f);
    for (const Mat4* proj : {&persp, &ortho}) {
        // multiplyPoint divides by w, without which the perspective result would not land on -1
        // and 1.
        EXPECT_NEAR(proj->multiplyPoint(Vec3(0, 0, n)).z, -1.0f, 1e-5f);
        EXPECT_NEAR(proj->multiplyPoint(Vec3(0, 0, f)).z, 1.0f, 1e-4f);
        // Points in front of the camera have positive view z in this space.
        float mid = proj->multiplyPoint(Vec3(0, 0, 10)).z;
        EXPECT_GT(mid, -1.0f);
        EXPECT_LT(mid, 1.0f);
    }
    // The frustum edges land on the NDC edges.
    float halfHeight = 10.0f * std::tan(30.0f * engine::MathUtil::kDeg2Rad);
    // The 60 degrees are the full vertical angle. At depth 10 half the height is 10 * tan(30°),
    // about 5.77, and half the width is 16/9 of that, about 10.26.
    EXPECT_TRUE(near(persp.multiplyPoint(Vec3(halfHeight * 16.0f / 9.0f, halfHeight, 10)).xy(),
                     engine::Vec2(1, 1), 1e-5f));
    // In the orthographic case depth has no effect on x and y, so any z between the planes would
    // do.
    EXPECT_TRUE(near(ortho.multiplyPoint(Vec3(-4, 2, 50)).xy(), engine::Vec2(-1, 1)));
    EXPECT_TRUE(near(ortho.multiplyPoint(Vec3(0, 0, 50)).xy(), engine::Vec2(0, 0)));
}

TEST(Mat4Test, MultiplyPointRoundTripsThroughTheInverse) {
    const Mat4 view = Mat4::lookAt(Vec3(0, 5, -10), Vec3(0, 0, 0));
    const Mat4 viewProj = Mat4::perspective(45, 0.5625f, 0.1f, 100) * view;
    const Mat4 inv = viewProj.inverse();
    const Vec3 points[] = {{0, 0, 0}, {1, 2, 3}, {-3, 0.5f, 8}, {0.2f, -1, -4}};
    for (const Vec3& p : points) {
        Vec3 ndc = viewProj.multiplyPoint(p);
        // Getting the point back needs the divide by w on the return trip too, as the normalised
        // point no longer carries its original w.
        EXPECT_TRUE(near(inv.multiplyPoint(ndc), p, 1e-3f));
    }
}

TEST(Mat4Test, LookAtPutsTheTargetStraightAhead) {
    Vec3 eye(3, 4, -5), target(-1, 0, 2);
    Mat4 view = Mat4::lookAt(eye, target);
    EXPECT_TRUE(near(view.multiplyPoint3x4(eye), Vec3(), 1e-4f));
    // The offset is (-4, -4, 7), so the target lands at depth sqrt(16 + 16 + 49) = 9.
    EXPECT_TRUE(near(view.multiplyPoint3x4(target), Vec3(0, 0, distance(eye, target)), 1e-4f));
    // Camera up stays on the upper half of the view.
    EXPECT_GT(view.multiplyVector(Vec3::up()).y, 0.0f);
}

TEST(Mat4Test, LerpIsElementWiseAndClamped) {
    Mat4 a = Mat4::identity(), b = Mat4::translate(Vec3(10, 0, -4));
    EXPECT_TRUE(approxEqual(Mat4::lerp(a, b, 0.25f), Mat4::translate(Vec3(2.5f, 0, -1))));
    // A factor outside 0 to 1 gives the end matrix itself, exactly.
    EXPECT_EQ(Mat4::lerp(a, b, 3.0f), b);
    EXPECT_EQ(Mat4::lerp(a, b, -1.0f), a);
}

TEST(Mat4Test, SingularMatrixInvertsToZero) {
    // A scale of 0 in y flattens space and cannot be undone. The zero matrix is the answer for
    // that, rather than infinities from dividing by a zero determinant.
    EXPECT_EQ(Mat4::scale(Vec3(1, 0, 1)).inverse(), Mat4::zero());
    EXPECT_EQ(Mat4::scale(Vec3(1, 0, 1)).determinant(), 0.0f);
    EXPECT_NEAR(Mat4::scale(Vec3(2, 3, 4)).determinant(), 24.0f, 1e-5f);
}
