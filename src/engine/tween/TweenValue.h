#pragma once
// Packs the value types a property tween can animate (float, Vec2, Vec3, Color) into the Vec4
// the tween system interpolates, and back.

#include <concepts>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

namespace engine {

template <class V>
struct TweenValue;

template <>
struct TweenValue<float> {
    static constexpr Vec4 pack(float v) { return {v, 0, 0, 0}; }
    static constexpr float unpack(const Vec4& v) { return v.x; }
};

template <>
struct TweenValue<Vec2> {
    static constexpr Vec4 pack(const Vec2& v) { return {v.x, v.y, 0, 0}; }
    static constexpr Vec2 unpack(const Vec4& v) { return {v.x, v.y}; }
};

template <>
struct TweenValue<Vec3> {
    static constexpr Vec4 pack(const Vec3& v) { return Vec4(v, 0); }
    static constexpr Vec3 unpack(const Vec4& v) { return v.xyz(); }
};

template <>
struct TweenValue<Color> {
    static constexpr Vec4 pack(const Color& c) { return c.toVec4(); }
    static constexpr Color unpack(const Vec4& v) { return Color(v); }
};

// A type a property tween can animate.
template <class V>
concept Tweenable = requires(const V& v, const Vec4& p) {
    { TweenValue<V>::pack(v) } -> std::same_as<Vec4>;
    { TweenValue<V>::unpack(p) } -> std::same_as<V>;
};

}  // namespace engine
