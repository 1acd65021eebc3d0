/*
 * Builds and inverts 4x4 transforms. Translation, rotation and scale are written straight into the
 * column-major array, while projections, the view matrix, inverse, transpose and determinant are
 * handed to GLM and copied back. Each call returns a new matrix and leaves its inputs alone.
 */
#include "engine/math/Mat4.h"

#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

namespace engine {
namespace {

// glm::mat4 is column-major too, so both directions are plain copies.
glm::mat4 toGlm(const Mat4& a) {
    return glm::make_mat4(a.m);
}
Mat4 fromGlm(const glm::mat4& g) {
    return Mat4::fromColumnMajor(glm::value_ptr(g));
}

}  // namespace

// The pointer must lead to at least 16 readable floats.
Mat4 Mat4::fromColumnMajor(const float* values) {
    Mat4 r;
    std::memcpy(r.m, values, sizeof(r.m));
    return r;
}

Mat4 Mat4::fromColumns(const Vec4& c0, const Vec4& c1, const Vec4& c2, const Vec4& c3) {
    Mat4 r;
    r.setColumn(0, c0);
    r.setColumn(1, c1);
    r.setColumn(2, c2);
    r.setColumn(3, c3);
    return r;
}

Mat4 Mat4::translate(const Vec3& t) {
    Mat4 r;
    // Only the last column needs filling, as a new Mat4 starts as the identity.
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::rotate(const Quat& q) {
    return trs(Vec3(), q, Vec3::one());
}

Mat4 Mat4::scale(const Vec3& s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

Mat4 Mat4::trs(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    // Rotation columns straight from the quaternion, each scaled by its axis' scale.
    const Quat q = rotation.normalized();
    // These products give a pure rotation only for a unit quaternion, hence the normalizing above.
    // A quarter turn about z has zz = wz = 0.5, so at scale 1 the first column becomes (0, 1, 0):
    // x turns into y.
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Mat4 r;
    r.m[0] = (1.0f - 2.0f * (yy + zz)) * scale.x;
    r.m[1] = 2.0f * (xy + wz) * scale.x;
    r.m[2] = 2.0f * (xz - wy) * scale.x;
    r.m[3] = 0.0f;
    r.m[4] = 2.0f * (xy - wz) * scale.y;
    r.m[5] = (1.0f - 2.0f * (xx + zz)) * scale.y;
    r.m[6] = 2.0f * (yz + wx) * scale.y;
    r.m[7] = 0.0f;
    r.m[8] = 2.0f * (xz + wy) * scale.z;
    r.m[9] = 2.0f * (yz - wx) * scale.z;
    r.m[10] = (1.0f - 2.0f * (xx + yy)) * scale.z;
    r.m[11] = 0.0f;
    r.m[12] = position.x;
    r.m[13] = position.y;
    r.m[14] = position.z;
    r.m[15] = 1.0f;
    return r;
}

Mat4 Mat4::perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    // The LH_NO variant fixes handedness and the -1 to 1 depth range whatever GLM's configuration
    // macros say. Aspect must not be 0, and the two planes must differ.
    return fromGlm(glm::perspectiveLH_NO(glm::radians(fovYDegrees), aspect, nearPlane, farPlane));
}

Mat4 Mat4::orthographic(float left, float right, float bottom, float top, float nearPlane,
                        float farPlane) {
    return fromGlm(glm::orthoLH_NO(left, right, bottom, top, nearPlane, farPlane));
}

// The eye must differ from the target, and up must not be parallel to the viewing direction;
// otherwise the cross products leave no usable axes.
Mat4 Mat4::lookAt(const Vec3& eye, const Vec3& target, const Vec3& up) {
    return fromGlm(glm::lookAtLH(glm::vec3(eye.x, eye.y, eye.z),
                                 glm::vec3(target.x, target.y, target.z),
                                 glm::vec3(up.x, up.y, up.z)));
}

Mat4 Mat4::lerp(const Mat4& a, const Mat4& b, float t) {
    t = MathUtil::clamp01(t);
    Mat4 r;
    for (int i = 0; i < 16; ++i) {
        // Blending elements does not keep a rotation rigid: halfway between the identity and a
        // half turn about z, the x and y columns are zero.
        r.m[i] = a.m[i] + (b.m[i] - a.m[i]) * t;
    }
    return r;
}

Mat4 Mat4::inverse() const {
    glm::mat4 g = toGlm(*this);
    float det = glm::determinant(g);
    if (det == 0.0f || !std::isfinite(det)) {
        return zero();
    }
    Mat4 r = fromGlm(glm::inverse(g));
    // A tiny determinant passes the test above, yet dividing by it can still overflow, so the
    // result is checked too.
    for (float v : r.m) {
        if (!std::isfinite(v)) {
            return zero();
        }
    }
    return r;
}

Mat4 Mat4::transpose() const {
    return fromGlm(glm::transpose(toGlm(*this)));
}

float Mat4::determinant() const {
    return glm::determinant(toGlm(*this));
}

bool approxEqual(const Mat4& a, const Mat4& b, float eps) {
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(a.m[i] - b.m[i]) > eps) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
