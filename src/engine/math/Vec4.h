/*
 * Supplies four-component arithmetic in which w is treated exactly like x, y and z: it is added,
 * scaled, measured and compared with them. Nothing here divides by w or keeps it at 0 or 1, so the
 * caller decides whether a value is a point or a direction and must watch what each operation does
 * to w. Members cover access and in-place changes; the free functions return new values and build
 * on them.
 */
#pragma once
// Four-component float vector: homogeneous points and matrix columns.

#include <cassert>
#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/math/Vec3.h"

namespace engine {

struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // w = 1 makes a point, w = 0 a direction.
    constexpr explicit Vec4(const Vec3& v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}

    static constexpr Vec4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vec4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    // Drops w without dividing by it: (2, 4, 6, 2) gives (2, 4, 6), not (1, 2, 3).
    constexpr Vec3 xyz() const { return {x, y, z}; }

    // Index 0..2 are x, y, z; anything else reads w.
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }
    // Gives write access by index, with the same fallback to w once asserts are compiled out.
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }

    // Includes w, so the point (0, 0, 0, 1) has length 1, not 0.
    float length() const { return std::sqrt(x * x + y * y + z * z + w * w); }
    constexpr float sqrLength() const { return x * x + y * y + z * z + w * w; }
    Vec4 normalized() const;

    // Adding a direction (w = 0) to a point (w = 1) keeps w at 1; adding two points makes it 2.
    constexpr Vec4& operator+=(const Vec4& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    constexpr Vec4& operator-=(const Vec4& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    constexpr Vec4& operator*=(const Vec4& o) {
        x *= o.x;
        y *= o.y;
        z *= o.z;
        w *= o.w;
        return *this;
    }
    // Divides w as well, so a divisor built from a Vec3 with the default w of 0 divides by zero
    // there.
    constexpr Vec4& operator/=(const Vec4& o) {
        x /= o.x;
        y /= o.y;
        z /= o.z;
        w /= o.w;
        return *this;
    }
    // Scales w too: the point (1, 2, 3, 1) times 2 becomes (2, 4, 6, 2).
    constexpr Vec4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    constexpr Vec4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }
};

constexpr Vec4 operator+(const Vec4& a, const Vec4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
// Subtracting two points with w = 1 leaves w = 0, a direction.
constexpr Vec4 operator-(const Vec4& a, const Vec4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vec4 operator*(const Vec4& a, const Vec4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
}
constexpr Vec4 operator/(const Vec4& a, const Vec4& b) {
    return {a.x / b.x, a.y / b.y, a.z / b.z, a.w / b.w};
}
constexpr Vec4 operator*(const Vec4& a, float s) {
    return {a.x * s, a.y * s, a.z * s, a.w * s};
}
constexpr Vec4 operator*(float s, const Vec4& a) {
    return {a.x * s, a.y * s, a.z * s, a.w * s};
}
constexpr Vec4 operator/(const Vec4& a, float s) {
    return {a.x / s, a.y / s, a.z / s, a.w / s};
}
constexpr Vec4 operator-(const Vec4& a) {
    return {-a.x, -a.y, -a.z, -a.w};
}
constexpr bool operator==(const Vec4& a, const Vec4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(const Vec4& a, const Vec4& b) {
    return !(a == b);
}

// With a plane's normal in xyz and its distance in w, the dot with a point of w = 1 is the point's
// signed distance from that plane.
constexpr float dot(const Vec4& a, const Vec4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
inline float length(const Vec4& v) {
    return v.length();
}
constexpr float sqrLength(const Vec4& v) {
    return v.sqrLength();
}
inline float distance(const Vec4& a, const Vec4& b) {
    return (a - b).length();
}
// Vectors shorter than 1e-5 have no usable direction and normalize to zero.
inline Vec4 normalized(const Vec4& v) {
    float len = v.length();
    // The length covers all four components: (3, 0, 0, 4) has length 5 and becomes (0.6, 0, 0,
    // 0.8).
    return len > 1e-5f ? v / len : Vec4();
}
inline Vec4 Vec4::normalized() const {
    return engine::normalized(*this);
}
// When both ends have w = 1, the result keeps w = 1 for any finite t.
constexpr Vec4 lerpUnclamped(const Vec4& a, const Vec4& b, float t) {
    return a + (b - a) * t;
}
constexpr Vec4 lerp(const Vec4& a, const Vec4& b, float t) {
    return lerpUnclamped(a, b, MathUtil::clamp01(t));
}
constexpr Vec4 scale(const Vec4& a, const Vec4& b) {
    return a * b;
}
// Takes w from the smaller of the two as well, independently of the other components.
constexpr Vec4 min(const Vec4& a, const Vec4& b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z,
            a.w < b.w ? a.w : b.w};
}
constexpr Vec4 max(const Vec4& a, const Vec4& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z,
            a.w > b.w ? a.w : b.w};
}
inline Vec4 moveTowards(const Vec4& current, const Vec4& target, float maxDelta) {
    Vec4 d = target - current;
    float len = d.length();
    // Arriving returns target itself, so repeated steps end on it exactly, without rounding drift.
    if (len <= maxDelta || len == 0.0f) {
        return target;
    }
    // From (0, 0, 0, 1) to (0, 0, 10, 1) with maxDelta 4, the factor is 0.4 and the result (0, 0,
    // 4, 1).
    return current + d * (maxDelta / len);
}
// A difference in w counts towards eps, so a point and a direction with equal xyz do not match at
// the default.
inline bool approxEqual(const Vec4& a, const Vec4& b, float eps = 1e-5f) {
    return (a - b).sqrLength() <= eps * eps;
}

}  // namespace engine
