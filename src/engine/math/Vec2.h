/*
 * Provides a plain value type plus free functions that take vectors by const reference and return
 * a new result. Compound operators change the vector in place and return it, while arithmetic
 * between two vectors works component by component. The member `normalized` hands over to the free
 * function, and `lerp` clamps its factor before calling `lerpUnclamped`. No state is shared
 * between calls.
 */
#pragma once
// Two-component float vector for screen positions, touch deltas and UI sizes.

#include <cassert>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vec2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vec2 one() { return {1.0f, 1.0f}; }
    static constexpr Vec2 up() { return {0.0f, 1.0f}; }
    static constexpr Vec2 down() { return {0.0f, -1.0f}; }
    static constexpr Vec2 right() { return {1.0f, 0.0f}; }
    static constexpr Vec2 left() { return {-1.0f, 0.0f}; }

    // Index 0 is x; anything else reads y.
    constexpr float operator[](int i) const {
        // The assert disappears when NDEBUG is defined, and an out-of-range index then falls
        // through to y.
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }
    // Returns a reference, so v[1] = 3 writes y.
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }

    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float sqrLength() const { return x * x + y * y; }
    // Defined below the struct, because its body needs the free function declared there.
    Vec2 normalized() const;

    constexpr Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(const Vec2& o) {
        x *= o.x;
        y *= o.y;
        return *this;
    }
    // Zero components in o are not tested for; with IEEE floats they yield infinity or NaN.
    constexpr Vec2& operator/=(const Vec2& o) {
        x /= o.x;
        y /= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vec2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
};

constexpr Vec2 operator+(const Vec2& a, const Vec2& b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vec2 operator-(const Vec2& a, const Vec2& b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vec2 operator*(const Vec2& a, const Vec2& b) {
    return {a.x * b.x, a.y * b.y};
}
constexpr Vec2 operator/(const Vec2& a, const Vec2& b) {
    return {a.x / b.x, a.y / b.y};
}
constexpr Vec2 operator*(const Vec2& a, float s) {
    return {a.x * s, a.y * s};
}
constexpr Vec2 operator*(float s, const Vec2& a) {
    return {a.x * s, a.y * s};
}
constexpr Vec2 operator/(const Vec2& a, float s) {
    return {a.x / s, a.y / s};
}
constexpr Vec2 operator-(const Vec2& a) {
    return {-a.x, -a.y};
}
// Exact comparison: a NaN component makes a vector unequal even to itself. Use approxEqual for
// computed values.
constexpr bool operator==(const Vec2& a, const Vec2& b) {
    return a.x == b.x && a.y == b.y;
}
constexpr bool operator!=(const Vec2& a, const Vec2& b) {
    return !(a == b);
}

constexpr float dot(const Vec2& a, const Vec2& b) {
    return a.x * b.x + a.y * b.y;
}
inline float length(const Vec2& v) {
    return v.length();
}
constexpr float sqrLength(const Vec2& v) {
    return v.sqrLength();
}
inline float distance(const Vec2& a, const Vec2& b) {
    return (a - b).length();
}
// Vectors shorter than 1e-5 have no usable direction and normalize to zero.
inline Vec2 normalized(const Vec2& v) {
    float len = v.length();
    // A NaN length fails this comparison too and gives zero.
    return len > 1e-5f ? v / len : Vec2();
}
inline Vec2 Vec2::normalized() const {
    // The qualification is needed: a bare `normalized` would find this member, which takes no
    // argument.
    return engine::normalized(*this);
}
// Extrapolates outside [0, 1]: from (0, 0) to (10, 20), t = 1.5 gives (15, 30).
constexpr Vec2 lerpUnclamped(const Vec2& a, const Vec2& b, float t) {
    return a + (b - a) * t;
}
constexpr Vec2 lerp(const Vec2& a, const Vec2& b, float t) {
    return lerpUnclamped(a, b, MathUtil::clamp01(t));
}
constexpr Vec2 scale(const Vec2& a, const Vec2& b) {
    return a * b;
}
// Picks per component, so the result may be neither input: (1, 5) and (3, 2) give (1, 2).
constexpr Vec2 min(const Vec2& a, const Vec2& b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
}
constexpr Vec2 max(const Vec2& a, const Vec2& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
}
inline Vec2 moveTowards(const Vec2& current, const Vec2& target, float maxDelta) {
    Vec2 d = target - current;
    float len = d.length();
    // The zero test matters for a negative maxDelta, where the division below would otherwise be
    // by zero.
    if (len <= maxDelta || len == 0.0f) {
        return target;
    }
    // From (0, 0) to (3, 4) with maxDelta 2, len is 5 and the factor 0.4, giving (1.2, 1.6).
    return current + d * (maxDelta / len);
}
// Mirror of v about the line whose normal is n (n must be unit length).
constexpr Vec2 reflect(const Vec2& v, const Vec2& n) {
    // For v = (1, -1) and n = (0, 1) the dot is -1, so the result is (1, 1).
    return v - n * (2.0f * dot(v, n));
}
// Unsigned angle in degrees, 0 when either vector has no direction.
inline float angle(const Vec2& a, const Vec2& b) {
    float cross = a.x * b.y - a.y * b.x;
    if (a.sqrLength() < 1e-30f || b.sqrLength() < 1e-30f) {
        return 0.0f;
    }
    // Both arguments carry the factor |a||b|, which cancels, so neither vector needs normalizing.
    return std::atan2(std::fabs(cross), dot(a, b)) * MathUtil::kRad2Deg;
}
inline bool approxEqual(const Vec2& a, const Vec2& b, float eps = 1e-5f) {
    // Compares squares to avoid the root; a distance of exactly eps is accepted.
    return (a - b).sqrLength() <= eps * eps;
}

}  // namespace engine
