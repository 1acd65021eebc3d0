/*
 * Arithmetic works component by component and is usable in constant expressions; the binary
 * operators return new vectors, while the compound ones change the left side and return it.
 * Equality is exact. No operation checks for overflow, so callers must keep results within the
 * range of int.
 */
#pragma once
// Three-component integer vector for grid cells and board coordinates.

#include <cassert>

#include "engine/math/Vec3.h"

namespace engine {

struct IVec3 {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr IVec3() = default;
    constexpr IVec3(int x_, int y_, int z_) : x(x_), y(y_), z(z_) {}

    static constexpr IVec3 zero() { return {0, 0, 0}; }
    static constexpr IVec3 one() { return {1, 1, 1}; }
    // The named directions fix the axes: +x is right, +y up and +z forward.
    static constexpr IVec3 up() { return {0, 1, 0}; }
    static constexpr IVec3 down() { return {0, -1, 0}; }
    static constexpr IVec3 left() { return {-1, 0, 0}; }
    static constexpr IVec3 right() { return {1, 0, 0}; }
    static constexpr IVec3 forward() { return {0, 0, 1}; }
    static constexpr IVec3 back() { return {0, 0, -1}; }

    // A float holds whole numbers exactly only up to 16777216 in magnitude; larger components may
    // be rounded.
    constexpr Vec3 toVec3() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }

    // Index 0 is x, 1 is y; anything else reads z.
    constexpr int operator[](int i) const {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    // Returns a reference into this vector, so v[1] = 5 sets y.
    constexpr int& operator[](int i) {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    constexpr IVec3& operator+=(const IVec3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr IVec3& operator-=(const IVec3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr IVec3& operator*=(int s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
};

constexpr IVec3 operator+(const IVec3& a, const IVec3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr IVec3 operator-(const IVec3& a, const IVec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
// Component-wise, not a dot product: (1, 2, 3) * (4, 5, 6) is (4, 10, 18).
constexpr IVec3 operator*(const IVec3& a, const IVec3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
constexpr IVec3 operator*(const IVec3& a, int s) {
    return {a.x * s, a.y * s, a.z * s};
}
constexpr IVec3 operator*(int s, const IVec3& a) {
    return {a.x * s, a.y * s, a.z * s};
}
// Integer division, truncating towards zero like the built-in one.
constexpr IVec3 operator/(const IVec3& a, int s) {
    // The divisor must not be 0. Truncation makes cells on both sides of the origin share a
    // result: -1 / 2 and 1 / 2 are both 0.
    return {a.x / s, a.y / s, a.z / s};
}
constexpr IVec3 operator-(const IVec3& a) {
    return {-a.x, -a.y, -a.z};
}
constexpr bool operator==(const IVec3& a, const IVec3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
constexpr bool operator!=(const IVec3& a, const IVec3& b) {
    return !(a == b);
}
// Chosen per component, so the result may equal neither input: (1, 5, 0) and (3, 2, 0) give (1, 2,
// 0). Together with max this yields the corners of the box spanning two cells.
constexpr IVec3 min(const IVec3& a, const IVec3& b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}
constexpr IVec3 max(const IVec3& a, const IVec3& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}

}  // namespace engine
