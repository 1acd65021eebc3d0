/*
 * Converts between RGB and hue, saturation and value by splitting the hue wheel into six equal
 * sectors, with red at 0, green at 2/6 and blue at 4/6.
 */
#include "engine/math/Color.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Color32.h"

namespace engine {

Color Color::hsvToRgb(float h, float s, float v, bool hdr) {
    float hue = h - std::floor(h);  // keeps going round the wheel for h > 1 or h < 0
    float scaled = hue * 6.0f;
    int sector = static_cast<int>(std::floor(scaled));
    float f = scaled - static_cast<float>(sector);
    if (sector >= 6) {  // hue a hair below 1 can round up to exactly 6
        sector = 0;
        f = 0.0f;
    }
    // Within a sector one channel stays at v, one at p, and the third ramps: t rises with f, q
    // falls. Hue 0.25 with s = v = 1 gives sector 1, f = 0.5, q = 0.5 and so (0.5, 1, 0).
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    Color c;
    switch (sector) {
        case 0:
            c = Color(v, t, p);
            break;
        case 1:
            c = Color(q, v, p);
            break;
        case 2:
            c = Color(p, v, t);
            break;
        case 3:
            c = Color(p, q, v);
            break;
        case 4:
            c = Color(t, p, v);
            break;
        default:
            c = Color(v, p, q);
            break;
    }
    if (!hdr) {
        c.r = MathUtil::clamp01(c.r);
        c.g = MathUtil::clamp01(c.g);
        c.b = MathUtil::clamp01(c.b);
    }
    return c;
}

void Color::rgbToHsv(const Color& c, float& h, float& s, float& v) {
    float hi = std::max({c.r, c.g, c.b});
    float lo = std::min({c.r, c.g, c.b});
    float range = hi - lo;
    v = hi;
    s = hi > 0.0f ? range / hi : 0.0f;
    if (range <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sixths;
    // The largest channel picks the third of the wheel. (1, 0, 0.5) gives sixths = -0.5, and h =
    // -0.083 wraps to 0.917.
    if (hi == c.r) {
        sixths = (c.g - c.b) / range;
    } else if (hi == c.g) {
        sixths = 2.0f + (c.b - c.r) / range;
    } else {
        sixths = 4.0f + (c.r - c.g) / range;
    }
    h = sixths / 6.0f;
    if (h < 0.0f) {
        h += 1.0f;
    }
    // Adding 1 to a tiny negative hue can round to exactly 1.
    if (h >= 1.0f) {
        h = 0.0f;
    }
}

Color32 Color::toColor32() const {
    return Color32(*this);
}

}  // namespace engine
