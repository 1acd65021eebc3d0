#pragma once
// Three-component float vector for positions, directions and scales in left-handed world space
// (+x right, +y up, +z forward).

#include <cassert>
#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/math/Vec2.h"

namespace engine {

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Explicit so a screen point never silently becomes a world position.
    constexpr explicit Vec3(const Vec2& v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    static constexpr Vec3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vec3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vec3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vec3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vec3 back() { return {0.0f, 0.0f, -1.0f}; }

    constexpr Vec2 xy() const { return {x, y}; }

    // Index 0 is x, 1 is y; anything else reads z.
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrLength() const { return x * x + y * y + z * z; }
    Vec3 normalized() const;

    constexpr Vec3& operator+=(const Vec3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(const Vec3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vec3& operator*=(const Vec3& o) {
        x *= o.x;
        y *= o.y;
        z *= o.z;
        return *this;
    }
    constexpr Vec3& operator/=(const Vec3& o) {
        x /= o.x;
        y /= o.y;
        z /= o.z;
        return *this;
    }
    constexpr Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vec3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
};

constexpr Vec3 operator+(const Vec3& a, const Vec3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vec3 operator-(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vec3 operator*(const Vec3& a, const Vec3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
constexpr Vec3 operator/(const Vec3& a, const Vec3& b) {
    return {a.x / b.x, a.y / b.y, a.z / b.z};
}
constexpr Vec3 operator*(const Vec3& a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
constexpr Vec3 operator*(float s, const Vec3& a) {
    return {a.x * s, a.y * s, a.z * s};
}
constexpr Vec3 operator/(const Vec3& a, float s) {
    return {a.x / s, a.y / s, a.z / s};
}
constexpr Vec3 operator-(const Vec3& a) {
    return {-a.x, -a.y, -a.z};
}
constexpr bool operator==(const Vec3& a, const Vec3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
constexpr bool operator!=(const Vec3& a, const Vec3& b) {
    return !(a == b);
}

constexpr float dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Ordinary cross product: cross(right, up) == forward.
constexpr Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(const Vec3& v) {
    return v.length();
}
inline float magnitude(const Vec3& v) {
    return v.length();
}
constexpr float sqrLength(const Vec3& v) {
    return v.sqrLength();
}
inline float distance(const Vec3& a, const Vec3& b) {
    return (a - b).length();
}
// Vectors shorter than 1e-5 have no usable direction and normalize to zero.
inline Vec3 normalized(const Vec3& v) {
    float len = v.length();
    return len > 1e-5f ? v / len : Vec3();
}
inline Vec3 Vec3::normalized() const {
    return engine::normalized(*this);
}
constexpr Vec3 lerpUnclamped(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}
constexpr Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
    return lerpUnclamped(a, b, MathUtil::clamp01(t));
}
constexpr Vec3 scale(const Vec3& a, const Vec3& b) {
    return a * b;
}
constexpr Vec3 min(const Vec3& a, const Vec3& b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}
constexpr Vec3 max(const Vec3& a, const Vec3& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}
inline Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float len = d.length();
    if (len <= maxDelta || len == 0.0f) {
        return target;
    }
    return current + d * (maxDelta / len);
}
// Component of v along onto; zero when onto has no direction.
inline Vec3 project(const Vec3& v, const Vec3& onto) {
    float sq = onto.sqrLength();
    return sq < 1e-30f ? Vec3() : onto * (dot(v, onto) / sq);
}
// v with its component along the plane normal removed.
inline Vec3 projectOnPlane(const Vec3& v, const Vec3& planeNormal) {
    return v - project(v, planeNormal);
}
// Mirror of v about the plane whose normal is n (n must be unit length).
constexpr Vec3 reflect(const Vec3& v, const Vec3& n) {
    return v - n * (2.0f * dot(v, n));
}
// Unsigned angle in degrees, 0 when either vector has no direction. atan2 keeps small angles
// accurate where acos of a dot product would not.
inline float angle(const Vec3& a, const Vec3& b) {
    if (a.sqrLength() < 1e-30f || b.sqrLength() < 1e-30f) {
        return 0.0f;
    }
    return std::atan2(cross(a, b).length(), dot(a, b)) * MathUtil::kRad2Deg;
}
// Angle from a to b around axis, positive when a positive rotation about axis turns a towards b
// (clockwise seen from the axis tip in this left-handed space).
inline float signedAngle(const Vec3& a, const Vec3& b, const Vec3& axis) {
    float unsignedDeg = angle(a, b);
    return dot(axis, cross(a, b)) < 0.0f ? -unsignedDeg : unsignedDeg;
}
inline bool approxEqual(const Vec3& a, const Vec3& b, float eps = 1e-5f) {
    return (a - b).sqrLength() <= eps * eps;
}

// The limit of "the same vector" on the squared distance: 1e-10 as the single-precision value
// just under it. The float nearest 1e-10 lies one step above and would let vectors exactly 1e-5
// apart on one axis pass as the same.
inline constexpr float kSameVectorLimit = 9.9999994e-11f;

// The engine's notion of "the same position": squared distance below kSameVectorLimit. Stricter
// than approxEqual's default, which also accepts vectors exactly 1e-5 apart.
constexpr bool vectorsEqual(const Vec3& a, const Vec3& b) {
    return (a - b).sqrLength() < kSameVectorLimit;
}

}  // namespace engine
