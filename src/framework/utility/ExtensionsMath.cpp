// Remapping, interpolation and small maths of the utility kit.

#include <cmath>
#include <numeric>
#include <stdexcept>
#include <string>

#include "engine/math/MathUtil.h"
#include "engine/math/Saturating.h"
#include "engine/math/Vec4.h"
#include "framework/utility/Extensions.h"

namespace framework {

namespace {

float endPoint(RemapEnd end, float min1, float max1, float min2, float max2) {
    switch (end) {
        case RemapEnd::Min1:
            return min1;
        case RemapEnd::Max1:
            return max1;
        case RemapEnd::Min2:
            return min2;
        case RemapEnd::Max2:
            return max2;
    }
    return min1;
}

// The projection of value - a onto b - a as a fraction of b - a, for any vector type with dot.
template <class V>
float projectedFraction(const V& a, const V& b, const V& value) {
    const V ab = b - a;
    return engine::MathUtil::clamp01(dot(value - a, ab) / dot(ab, ab));
}

}  // namespace

float Extensions::Remap(float value, float min1, float max1, float min2, float max2) {
    return (value - min1) / (max1 - min1) * (max2 - min2) + min2;
}

float Extensions::RemapNew(float value, float from1, float to1, float from2, float to2) {
    return Remap(value, from1, to1, from2, to2);
}

float Extensions::Remap(RemapType type, float value, float min1, float max1, float min2,
                        float max2) {
    RemapOrder o{};
    if (!remapOrder(type, o)) {
        return kUnknownRemapType;
    }
    return Remap(value, endPoint(o.a, min1, max1, min2, max2),
                 endPoint(o.b, min1, max1, min2, max2), endPoint(o.c, min1, max1, min2, max2),
                 endPoint(o.d, min1, max1, min2, max2));
}

float Extensions::InverseLerp(const engine::Vec3& a, const engine::Vec3& b,
                              const engine::Vec3& value) {
    return engine::vectorsEqual(a, b) ? 0.0f : projectedFraction(a, b, value);
}

float Extensions::InverseLerp(const engine::Color& a, const engine::Color& b,
                              const engine::Color& value) {
    return engine::colorsEqual(a, b) ? 0.0f
                                     : projectedFraction(a.toVec4(), b.toVec4(), value.toVec4());
}

float Extensions::EaseIn(float t) {
    return t * t * t;
}

float Extensions::EaseOut(float t) {
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}

engine::Mat4 Extensions::MatrixLerp(const engine::Mat4& from, const engine::Mat4& to, float t) {
    return engine::Mat4::lerp(from, to, t);
}

float Extensions::Clamp0360(float angle) {
    float r = angle - std::ceil(angle / 360.0f) * 360.0f;
    if (r < 0.0f) {
        r += 360.0f;
    }
    // A remainder a hair below zero comes back as 360 in float (-1e-6 + 360 rounds up); that is
    // the full turn, so 0, which keeps the result inside [0, 360).
    return r == 360.0f ? 0.0f : r;
}

int Extensions::GCD(int a, int b) {
    // Counting down from the smaller argument finds the largest common divisor not above it,
    // which for arguments of at least 2 is the greatest common divisor itself. Euclid gives that
    // result without the count's billions of steps for large coprime arguments.
    if (a < 2 || b < 2) {
        return 1;
    }
    return std::gcd(a, b);
}

float Extensions::Distance(const engine::Vec3& a, const engine::Vec3& b) {
    return engine::distance(a, b);
}

engine::Vec2 Extensions::Rotate(const engine::Vec2& v, float degrees) {
    const float theta = degrees * engine::MathUtil::kDeg2Rad;
    const float c = std::cos(theta), s = std::sin(theta);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

engine::Quat Extensions::ToQuaternion(const engine::Vec3& eulerDegrees) {
    return engine::Quat::fromEuler(eulerDegrees);
}

engine::Vec3 Extensions::XZFormation(const engine::Transform& /*t*/, int current, int column,
                                     float offset) {
    if (column < 1) {
        throw std::invalid_argument("XZFormation: column must be at least 1, got " +
                                    std::to_string(column));
    }
    return {static_cast<float>(current % column) * offset, 0.0f,
            static_cast<float>(current / column) * offset};
}

engine::Vec2 Extensions::ToV2(const engine::Vec3& v) {
    return v.xy();
}

engine::Vec3 Extensions::Flat(const engine::Vec3& v) {
    return {v.x, 0.0f, v.z};
}

engine::IVec3 Extensions::ToVector3Int(const engine::Vec3& v) {
    return {engine::Saturating::truncate(v.x), engine::Saturating::truncate(v.y),
            engine::Saturating::truncate(v.z)};
}

}  // namespace framework
