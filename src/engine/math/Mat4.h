#pragma once
// 4x4 float matrix for transforms and projections. Column-major like OpenGL: the element at
// (row, col) is data()[col * 4 + row], so data() uploads as-is with transpose = GL_FALSE and a
// translation sits in data()[12..14].

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

namespace engine {

struct Mat4 {
    float m[16];

    // Default is the identity.
    constexpr Mat4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

    static constexpr Mat4 identity() { return Mat4(); }
    static constexpr Mat4 zero() {
        Mat4 r;
        for (float& v : r.m) {
            v = 0.0f;
        }
        return r;
    }
    // From 16 values in column-major order.
    static Mat4 fromColumnMajor(const float* values);
    static Mat4 fromColumns(const Vec4& c0, const Vec4& c1, const Vec4& c2, const Vec4& c3);

    static Mat4 translate(const Vec3& t);
    static Mat4 rotate(const Quat& q);
    static Mat4 scale(const Vec3& s);
    // Translate * rotate * scale: scales first, then rotates, then moves.
    static Mat4 trs(const Vec3& position, const Quat& rotation, const Vec3& scale);
    // Left-handed perspective: view-space +z is forward and z = near / z = far land on NDC
    // z = -1 / +1. fovY in degrees, aspect is width / height.
    static Mat4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    // Left-handed orthographic projection to NDC z in [-1, 1] over view z in [near, far].
    static Mat4 orthographic(float left, float right, float bottom, float top, float nearPlane,
                             float farPlane);
    // World-to-view matrix of an eye at `eye` looking at `target`, view +z forward.
    static Mat4 lookAt(const Vec3& eye, const Vec3& target, const Vec3& up = Vec3::up());
    // Element-wise blend; t is clamped to [0, 1].
    static Mat4 lerp(const Mat4& a, const Mat4& b, float t);

    constexpr float get(int row, int col) const { return m[col * 4 + row]; }
    constexpr void set(int row, int col, float v) { m[col * 4 + row] = v; }
    constexpr Vec4 column(int col) const {
        return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]};
    }
    constexpr Vec4 row(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }
    constexpr void setColumn(int col, const Vec4& v) {
        m[col * 4] = v.x;
        m[col * 4 + 1] = v.y;
        m[col * 4 + 2] = v.z;
        m[col * 4 + 3] = v.w;
    }
    constexpr const float* data() const { return m; }
    constexpr float* data() { return m; }

    constexpr Vec3 translation() const { return {m[12], m[13], m[14]}; }
    // A singular matrix has no inverse; it inverts to the zero matrix.
    Mat4 inverse() const;
    Mat4 transpose() const;
    float determinant() const;

    // Full 4x4 transform with the perspective divide (w = 0 results are returned undivided).
    constexpr Vec3 multiplyPoint(const Vec3& p) const {
        float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
        float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        if (w == 0.0f) {
            return {x, y, z};
        }
        float inv = 1.0f / w;
        return {x * inv, y * inv, z * inv};
    }
    // Affine transform of a point: ignores the bottom row.
    constexpr Vec3 multiplyPoint3x4(const Vec3& p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Direction transform: the upper 3x3 only, no translation.
    constexpr Vec3 multiplyVector(const Vec3& v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }
};

constexpr Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r = Mat4::zero();
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k < 4; ++k) {
            float bk = b.m[c * 4 + k];
            for (int row = 0; row < 4; ++row) {
                r.m[c * 4 + row] += a.m[k * 4 + row] * bk;
            }
        }
    }
    return r;
}

constexpr Vec4 operator*(const Mat4& a, const Vec4& v) {
    return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
            a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
            a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
            a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

constexpr bool operator==(const Mat4& a, const Mat4& b) {
    for (int i = 0; i < 16; ++i) {
        if (a.m[i] != b.m[i]) {
            return false;
        }
    }
    return true;
}
constexpr bool operator!=(const Mat4& a, const Mat4& b) {
    return !(a == b);
}

// Every element within eps.
bool approxEqual(const Mat4& a, const Mat4& b, float eps = 1e-5f);

}  // namespace engine
