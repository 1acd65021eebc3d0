#pragma once
// Unit quaternion rotation. The algebra is the ordinary one (a * b applies b first); angles at
// the API are degrees, and Euler triples rotate about z, then x, then y.

#include <cmath>

#include "engine/math/Vec3.h"

namespace engine {

struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    // Default is the identity rotation, so an untouched Quat never scales vectors to zero.
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    // q = qY * qX * qZ for the triple (x, y, z) in degrees.
    static Quat fromEuler(const Vec3& degrees);
    static Quat fromEuler(float x, float y, float z) { return fromEuler(Vec3(x, y, z)); }
    // Identity when the axis has no direction.
    static Quat angleAxis(float degrees, const Vec3& axis);
    // Rotation that maps +z to forward and keeps +y as close to up as possible. Identity for a
    // zero forward; when forward is parallel to up, the shortest turn from +z to forward.
    static Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3::up());
    // Shortest rotation that turns the direction of from into the direction of to.
    static Quat fromToRotation(const Vec3& from, const Vec3& to);
    // Shortest-path spherical interpolation; slerp clamps t to [0, 1].
    static Quat slerp(const Quat& a, const Quat& b, float t);
    static Quat slerpUnclamped(const Quat& a, const Quat& b, float t);
    // Turns from towards to by at most maxDegrees, never past to.
    static Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
    // Angle in degrees of the rotation that takes a to b, in [0, 180].
    static float angle(const Quat& a, const Quat& b);
    static constexpr float dot(const Quat& a, const Quat& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }

    // Euler angles in degrees, each in [0, 360), such that fromEuler(eulerAngles()) is this
    // rotation. At x = +-90 (gimbal lock) z is reported as 0 and y carries the whole turn.
    Vec3 eulerAngles() const;
    void toAngleAxis(float& degrees, Vec3& axis) const;

    constexpr Quat conjugate() const { return {-x, -y, -z, w}; }
    // The conjugate scaled by 1/|q|^2; identity for a zero quaternion.
    constexpr Quat inverse() const {
        float n = x * x + y * y + z * z + w * w;
        if (n == 0.0f) {
            return identity();
        }
        float inv = 1.0f / n;
        return {-x * inv, -y * inv, -z * inv, w * inv};
    }
    // Identity when the quaternion is too close to zero to carry a rotation.
    Quat normalized() const {
        float n = std::sqrt(x * x + y * y + z * z + w * w);
        if (n < 1e-10f) {
            return identity();
        }
        float inv = 1.0f / n;
        return {x * inv, y * inv, z * inv, w * inv};
    }
};

// Hamilton product: (a * b) * v == a * (b * v).
constexpr Quat operator*(const Quat& a, const Quat& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by a unit quaternion: v + 2w(u x v) + 2u x (u x v), without building a matrix.
constexpr Vec3 operator*(const Quat& q, const Vec3& v) {
    Vec3 u(q.x, q.y, q.z);
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * q.w + cross(u, t);
}

constexpr bool operator==(const Quat& a, const Quat& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(const Quat& a, const Quat& b) {
    return !(a == b);
}

// True when a and b describe the same rotation within maxDegrees (q and -q count as equal).
inline bool approxEqual(const Quat& a, const Quat& b, float maxDegrees = 1e-3f) {
    return Quat::angle(a, b) <= maxDegrees;
}

}  // namespace engine
