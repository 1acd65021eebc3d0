#include "engine/math/Quat.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

// Rotation maths runs in double: the Euler read-back near gimbal lock and small slerp angles
// lose visible precision in float.
constexpr double kDegToRadD = 3.14159265358979323846 / 180.0;
constexpr double kRadToDegD = 180.0 / 3.14159265358979323846;

glm::dquat toGlm(const Quat& q) {
    return glm::dquat(q.w, q.x, q.y, q.z);
}
Quat fromGlm(const glm::dquat& q) {
    return Quat(static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
                static_cast<float>(q.w));
}
glm::dvec3 toGlm(const Vec3& v) {
    return glm::dvec3(v.x, v.y, v.z);
}

// Wraps to [0, 360) after the narrowing to float, which can round 359.99999... up to 360.
float wrap360(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0) {
        r += 360.0;
    }
    float f = static_cast<float>(r);
    return f >= 360.0f ? 0.0f : f;
}

glm::dquat axisRotation(double degrees, const glm::dvec3& unitAxis) {
    double half = degrees * kDegToRadD * 0.5;
    double s = std::sin(half);
    return glm::dquat(std::cos(half), unitAxis.x * s, unitAxis.y * s, unitAxis.z * s);
}

}  // namespace

Quat Quat::fromEuler(const Vec3& degrees) {
    glm::dquat qx = axisRotation(degrees.x, glm::dvec3(1, 0, 0));
    glm::dquat qy = axisRotation(degrees.y, glm::dvec3(0, 1, 0));
    glm::dquat qz = axisRotation(degrees.z, glm::dvec3(0, 0, 1));
    return fromGlm(qy * qx * qz);
}

Vec3 Quat::eulerAngles() const {
    glm::dquat q = toGlm(*this);
    double len = glm::length(q);
    if (len < 1e-12) {
        return Vec3();
    }
    q /= len;
    const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;

    // Entries of R = Ry * Rx * Rz, named mRC (row, column):
    //   m12 = -sin x, m02 = sin y cos x, m22 = cos y cos x, m10 = cos x sin z, m11 = cos x cos z.
    double m12 = 2.0 * (qy * qz - qw * qx);
    double m02 = 2.0 * (qx * qz + qw * qy);
    double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    double m10 = 2.0 * (qx * qy + qw * qz);
    double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);

    double sinX = std::clamp(-m12, -1.0, 1.0);
    // cos x from the entries it scales, not from sqrt(1 - sin^2), which is ill-conditioned
    // exactly where it matters (x near +-90).
    double cosX = std::sqrt(0.5 * (m02 * m02 + m22 * m22 + m10 * m10 + m11 * m11));
    double ex = std::atan2(sinX, cosX);
    double ey, ez;
    // Below this, float noise in the input decides how y and z split; fold the whole turn into
    // y instead. The rotation error of doing so is at most about 2 * cosX radians.
    constexpr double kGimbalCos = 1e-5;
    if (cosX > kGimbalCos) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // With z = 0: m00 = cos y, m20 = -sin y.
        double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
        double m20 = 2.0 * (qx * qz - qw * qy);
        ey = std::atan2(-m20, m00);
        ez = 0.0;
    }
    return Vec3(wrap360(ex * kRadToDegD), wrap360(ey * kRadToDegD), wrap360(ez * kRadToDegD));
}

void Quat::toAngleAxis(float& degrees, Vec3& axis) const {
    glm::dquat q = toGlm(normalized());
    if (q.w < 0.0) {
        q = -q;
    }
    double s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    degrees = static_cast<float>(2.0 * std::atan2(s, q.w) * kRadToDegD);
    if (s < 1e-12) {
        axis = Vec3::right();
    } else {
        axis = Vec3(static_cast<float>(q.x / s), static_cast<float>(q.y / s),
                    static_cast<float>(q.z / s));
    }
}

Quat Quat::angleAxis(float degrees, const Vec3& axis) {
    glm::dvec3 a = toGlm(axis);
    double len = glm::length(a);
    if (!(len > 1e-12)) {
        return identity();
    }
    return fromGlm(axisRotation(degrees, a / len));
}

Quat Quat::fromToRotation(const Vec3& from, const Vec3& to) {
    glm::dvec3 a = toGlm(from), b = toGlm(to);
    double la = glm::length(a), lb = glm::length(b);
    if (!(la > 1e-12) || !(lb > 1e-12)) {
        return identity();
    }
    a /= la;
    b /= lb;
    double d = glm::dot(a, b);
    if (d < -1.0 + 1e-12) {
        // Opposite directions: any perpendicular axis works; prefer one that keeps the
        // turn horizontal for horizontal vectors.
        glm::dvec3 axis = glm::cross(a, glm::dvec3(1, 0, 0));
        if (glm::length(axis) < 1e-6) {
            axis = glm::cross(a, glm::dvec3(0, 1, 0));
        }
        axis = glm::normalize(axis);
        return fromGlm(glm::dquat(0.0, axis.x, axis.y, axis.z));
    }
    glm::dvec3 c = glm::cross(a, b);
    return fromGlm(glm::normalize(glm::dquat(1.0 + d, c.x, c.y, c.z)));
}

Quat Quat::lookRotation(const Vec3& forward, const Vec3& up) {
    glm::dvec3 f = toGlm(forward);
    double lf = glm::length(f);
    if (!(lf > 1e-12)) {
        return identity();
    }
    f /= lf;
    glm::dvec3 r = glm::cross(toGlm(up), f);
    double lr = glm::length(r);
    if (!(lr > 1e-9)) {
        return fromToRotation(Vec3::forward(), forward);
    }
    r /= lr;
    glm::dvec3 u = glm::cross(f, r);
    glm::dmat3 m(r, u, f);  // columns: where +x, +y and +z go
    return fromGlm(glm::normalize(glm::quat_cast(m)));
}

Quat Quat::slerp(const Quat& a, const Quat& b, float t) {
    return slerpUnclamped(a, b, MathUtil::clamp01(t));
}

Quat Quat::slerpUnclamped(const Quat& a, const Quat& b, float t) {
    glm::dquat qa = toGlm(a), qb = toGlm(b);
    double c = glm::dot(qa, qb);
    if (c < 0.0) {
        qb = -qb;
        c = -c;
    }
    glm::dquat r;
    if (c > 1.0 - 1e-9) {
        // Nearly the same rotation: sin(theta) vanishes, a straight blend is exact enough.
        r = qa * (1.0 - t) + qb * static_cast<double>(t);
    } else {
        double theta = std::acos(std::min(c, 1.0));
        double s = std::sin(theta);
        r = qa * (std::sin((1.0 - t) * theta) / s) + qb * (std::sin(t * theta) / s);
    }
    double len = glm::length(r);
    return len < 1e-12 ? identity() : fromGlm(r / len);
}

Quat Quat::rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float total = angle(from, to);
    if (total == 0.0f || maxDegrees >= total) {
        return to;
    }
    return slerpUnclamped(from, to, maxDegrees / total);
}

float Quat::angle(const Quat& a, const Quat& b) {
    glm::dquat r = glm::conjugate(toGlm(a)) * toGlm(b);
    double s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return static_cast<float>(2.0 * std::atan2(s, std::fabs(r.w)) * kRadToDegD);
}

}  // namespace engine
