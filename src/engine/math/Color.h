#pragma once
// Linear RGBA colour with float channels, usually in [0, 1] but free to exceed it for HDR.

#include <cassert>

#include "engine/math/MathUtil.h"
#include "engine/math/Vec4.h"

namespace engine {

struct Color32;

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr explicit Color(const Vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color yellow() { return {1.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // Hue, saturation and value in [0, 1] to RGB with alpha 1. Only the fractional part of the
    // hue picks the colour, so hues above 1 keep going round the wheel. With hdr, saturation or
    // value above 1 give channels outside [0, 1]; without it the channels are clamped.
    static Color hsvToRgb(float h, float s, float v, bool hdr = true);
    // Inverse of hsvToRgb for colours in [0, 1]; hue in [0, 1), alpha ignored.
    static void rgbToHsv(const Color& c, float& h, float& s, float& v);

    constexpr Vec4 toVec4() const { return {r, g, b, a}; }
    // Channels clamped to [0, 1] and rounded to the nearest byte.
    Color32 toColor32() const;
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }

    // Index 0..2 are r, g, b; anything else reads a.
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 4);
        return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a));
    }
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 4);
        return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a));
    }

    constexpr Color& operator+=(const Color& o) {
        r += o.r;
        g += o.g;
        b += o.b;
        a += o.a;
        return *this;
    }
    constexpr Color& operator-=(const Color& o) {
        r -= o.r;
        g -= o.g;
        b -= o.b;
        a -= o.a;
        return *this;
    }
    constexpr Color& operator*=(const Color& o) {
        r *= o.r;
        g *= o.g;
        b *= o.b;
        a *= o.a;
        return *this;
    }
    constexpr Color& operator*=(float s) {
        r *= s;
        g *= s;
        b *= s;
        a *= s;
        return *this;
    }
    constexpr Color& operator/=(float s) {
        r /= s;
        g /= s;
        b /= s;
        a /= s;
        return *this;
    }
};

constexpr Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(const Color& x, const Color& y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
// Channel-wise product, as for tinting.
constexpr Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator*(const Color& c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator*(float s, const Color& c) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator/(const Color& c, float s) {
    return {c.r / s, c.g / s, c.b / s, c.a / s};
}
constexpr bool operator==(const Color& x, const Color& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(const Color& x, const Color& y) {
    return !(x == y);
}

constexpr Color lerpUnclamped(const Color& x, const Color& y, float t) {
    return x + (y - x) * t;
}
constexpr Color lerp(const Color& x, const Color& y, float t) {
    return lerpUnclamped(x, y, MathUtil::clamp01(t));
}

// Every channel within eps.
constexpr bool approxEqual(const Color& x, const Color& y, float eps = 1e-5f) {
    return approxEqual(x.r, y.r, eps) && approxEqual(x.g, y.g, eps) && approxEqual(x.b, y.b, eps) &&
           approxEqual(x.a, y.a, eps);
}

// The limit of "the same colour" on the squared RGBA distance: the vectors' limit, 1e-10 as the
// single-precision value just under it.
inline constexpr float kSameColorLimit = kSameVectorLimit;

// The game's notion of "the same colour": squared RGBA distance below kSameColorLimit.
constexpr bool colorsEqual(const Color& x, const Color& y) {
    float dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b, da = x.a - y.a;
    return dr * dr + dg * dg + db * db + da * da < kSameColorLimit;
}

}  // namespace engine
