/*
 * Paints the user interface's sprites in code, packs them into one texture and tells callers where
 * each one lies. Every picture is a stack of signed-distance shapes that a Painter turns into
 * premultiplied pixels, later layers covering earlier ones. build paints all of them once, the
 * costly unlock pictures on other threads where possible, and then pack assigns positions. upload
 * runs build itself, composes the full image with its gutters and hands it to GL, so it needs a
 * current context, while painting and packing do not. Lookups by name find nothing until build has
 * run.
 */
#include "backend/sdl/SpriteAtlas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <initializer_list>
#include <iterator>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/UnlockPictures.h"

namespace backend {

using engine::Color;
using engine::Vec2;

namespace {

// Transparent pixels around each sprite, filled by stretching its edge outwards, so linear
// filtering and the first mip levels never pull in a neighbour.
constexpr int kGutter = 4;
// A 128-pixel icon takes 136 with its gutters, so seven fit on a shelf; a 240-pixel picture takes
// 248, so four do.
constexpr int kAtlasWidth = 1024;
// A level 2 texel covers 4 x 4 pixels, as wide as the gutter. Another level would cover 8 and
// needs a wider kGutter.
constexpr int kMipLevels = 2;  // the gutter covers levels 0..2

// Degrees times this give radians; the code also divides by it to turn the result of atan2 into
// degrees.
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

// --- Signed distances, in the painter's units (half the shorter side is 1); negative inside.

float circle(Vec2 p, Vec2 c, float r) {
    return engine::length(p - c) - r;
}

// `half` is the full half-size, corners included: the box is shrunk by r, measured, and grown back
// by r. For half (0.5, 0.3) and r 0.1, the point (0.5, 0) gives q (0.1, -0.2) and distance 0, and
// the centre gives -0.3. r should not exceed the smaller half.
float roundBox(Vec2 p, Vec2 c, Vec2 half, float r) {
    Vec2 d = p - c;
    Vec2 q(std::fabs(d.x) - half.x + r, std::fabs(d.y) - half.y + r);
    Vec2 outside(std::max(q.x, 0.0f), std::max(q.y, 0.0f));
    return engine::length(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// h is how far along a-b the nearest point lies, clamped so that the ends come out round. a and b
// must differ, as the squared length between them is the divisor.
float capsule(Vec2 p, Vec2 a, Vec2 b, float r) {
    Vec2 pa = p - a, ba = b - a;
    float h = std::clamp(engine::dot(pa, ba) / engine::dot(ba, ba), 0.0f, 1.0f);
    return engine::length(pa - ba * h) - r;
}

// The smallest distance to any segment, which rounds the joints as well as the ends. With fewer
// than two points the result stays 1e9, far outside, and nothing is painted.
float polyline(Vec2 p, std::initializer_list<Vec2> pts, float r) {
    float d = 1e9f;
    const Vec2* prev = nullptr;
    for (const Vec2& q : pts) {
        if (prev) {
            d = std::min(d, capsule(p, *prev, q, r));
        }
        prev = &q;
    }
    return d;
}

// Exact distance to a simple polygon, either winding.
float polygon(Vec2 p, std::initializer_list<Vec2> pts) {
    // Squared distances are compared and only the final one is rooted. The sign flips at each edge
    // that a horizontal ray from p crosses, so an odd number of crossings means inside.
    // Neighbouring corners must differ, since each edge's squared length divides.
    const Vec2* v = pts.begin();
    const size_t n = pts.size();
    float d = engine::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    // j trails i and starts at the last corner, which closes the outline without repeating the
    // first point.
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        Vec2 e = v[j] - v[i];
        Vec2 w = p - v[i];
        Vec2 b = w - e * std::clamp(engine::dot(w, e) / engine::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, engine::dot(b, b));
        // All three true is an edge rising past p's height, all three false a falling one. Using
        // >= at one end and < at the other makes a corner shared by two edges count once.
        bool c0 = p.y >= v[i].y, c1 = p.y<v[j].y, c2 = e.x * w.y> e.y * w.x;
        if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) {
            s = -s;
        }
    }
    return s * std::sqrt(d);
}

// A stroke of thickness 2 * halfWidth along a circle of radius r, from angle `from` sweeping
// `sweep` degrees anticlockwise, with round ends.
float arc(Vec2 p, Vec2 c, float r, float from, float sweep, float halfWidth) {
    // Within the sweep the distance is to the circle's line; beyond it, to the nearer end point.
    Vec2 d = p - c;
    float a = std::atan2(d.y, d.x) / kDegrees - from;
    // fmod keeps the sign, so negative angles are lifted by a turn. For a stroke starting at 205
    // degrees, a point straight down is at -90: -295 becomes 65, which lies within a sweep of 130.
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) {
        a += 360.0f;
    }
    if (a <= sweep) {
        return std::fabs(engine::length(d) - r) - halfWidth;
    }
    // The ends count as points, so taking halfWidth off their distance gives the round caps.
    Vec2 e0 = c + Vec2(std::cos(from * kDegrees), std::sin(from * kDegrees)) * r;
    Vec2 e1 =
        c + Vec2(std::cos((from + sweep) * kDegrees), std::sin((from + sweep) * kDegrees)) * r;
    return std::min(engine::length(p - e0), engine::length(p - e1)) - halfWidth;
}

// Positive degrees turn anticlockwise. Turning the sample point one way makes the shape measured
// with it appear turned the other way.
Vec2 rotate(Vec2 p, float degrees) {
    float c = std::cos(degrees * kDegrees), s = std::sin(degrees * kDegrees);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// Negating the hole swaps its inside and outside, and max keeps what is in both. At -0.3 in the
// shape and -0.1 in the hole the result is 0.1, which is outside.
float cut(float shape, float hole) {
    return std::max(shape, -hole);
}

Color grey(float v, float a = 1.0f) {
    return {v, v, v, a};
}
// Takes channels of 0 to 255; being constexpr, it lets the palette below be compile-time
// constants.
constexpr Color rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

// A rectangle, in painter units, that holds a whole shape: painting it leaves the rest alone,
// which keeps the many small parts of the bigger pictures cheap.
struct Box {
    // The default reaches far past any picture, and span clamps it to the pixels, so leaving the
    // box out paints the whole canvas.
    Vec2 lo{-1e3f, -1e3f};
    Vec2 hi{1e3f, 1e3f};
};

Box around(Vec2 centre, Vec2 half) {
    return {centre - half, centre + half};
}

// Paints layers of signed-distance shapes with one-pixel anti-aliased edges, compositing in
// premultiplied alpha.
class Painter {
  public:
    // unit_ is the number of pixels in one painter unit: 64 for 128 x 128, 40 for 128 x 80, where
    // x then runs from -1.6 to 1.6. The canvas starts fully transparent, four floats per pixel.
    Painter(int w, int h) : w_(w), h_(h), unit_(std::min(w, h) * 0.5f), px_(w * h * 4, 0.0f) {}

    // Half the width over half the height: the x extent in painter units.
    float aspect() const { return static_cast<float>(w_) / static_cast<float>(h_); }

    // Each call goes over what is already painted, so the order of calls is the order of layers. A
    // box must hold the shape with its outline, because whatever lies outside it is cut off.
    template <typename F>
    void fill(F&& sdf, Color c, Box box = {}) {
        paint(
            sdf, [&](float* dst, float cov, Vec2) { over(dst, c, cov); }, box);
    }
    // As fill, the colour picked per point (straight alpha): gradients and lighting.
    template <typename F, typename G>
    void shade(F&& sdf, G&& colour, Box box = {}) {
        paint(
            sdf, [&](float* dst, float cov, Vec2 p) { over(dst, colour(p), cov); }, box);
    }
    // The shape in `outline`, its inside (shrunk by `width`) in `inner`.
    template <typename F>
    void outlined(F&& sdf, Color inner, Color outline, float width) {
        // The outline eats inwards: the full shape is painted first and the inner colour starts
        // `width` further in, so the silhouette does not grow. Elsewhere kLine is subtracted
        // instead, which grows the ink outwards.
        fill(sdf, outline);
        fill([&](Vec2 p) { return sdf(p) + width; }, inner);
    }
    // Clears what lies under the shape.
    template <typename F>
    void erase(F&& sdf) {
        paint(
            sdf,
            [](float* dst, float cov, Vec2) {
                for (int k = 0; k < 4; ++k) {
                    dst[k] *= 1.0f - cov;
                }
            },
            Box{});
    }

    // Values are clamped before rounding because lighting can push a colour above 1. The bytes
    // stay premultiplied, and row 0 is the bottom of the picture, since y points up. The border is
    // in pixels, for nine-slicing; by default there is none.
    SpriteAtlas::Image finish(engine::Vec4 border = {}) const {
        SpriteAtlas::Image img;
        img.width = w_;
        img.height = h_;
        img.border = border;
        img.pixels.resize(px_.size());
        for (size_t i = 0; i < px_.size(); ++i) {
            img.pixels[i] =
                static_cast<uint8_t>(std::lround(std::clamp(px_[i], 0.0f, 1.0f) * 255.0f));
        }
        return img;
    }

  private:
    // dst is premultiplied and c is not, so c is multiplied by its alpha and coverage here. White
    // at half coverage over opaque black gives 0.5 grey with alpha 0.5 + 0.5 = 1.
    static void over(float* dst, Color c, float cov) {
        float a = c.a * cov;
        float keep = 1.0f - a;
        dst[0] = c.r * a + dst[0] * keep;
        dst[1] = c.g * a + dst[1] * keep;
        dst[2] = c.b * a + dst[2] * keep;
        dst[3] = a + dst[3] * keep;
    }

    // Pixel columns or rows [first, last) a span of painter units touches, a pixel to spare.
    static void span(float lo, float hi, float unit, int size, int& first, int& last) {
        float half = size * 0.5f;
        // For a span of -0.5 to 0.5 on 128 pixels (unit 64) the edges fall at 32 and 96, and the
        // spare pixel makes it [31, 97). Clamping before the cast keeps the default box's huge
        // bounds within the canvas, so paint never indexes outside px_.
        first =
            static_cast<int>(std::clamp(std::floor(lo * unit + half) - 1.0f, 0.0f, 1.0f * size));
        last = static_cast<int>(std::clamp(std::ceil(hi * unit + half) + 1.0f, 0.0f, 1.0f * size));
    }

    // Calls sdf once for each pixel in the box, then op with the pixel, its coverage and the same
    // point. Torus relies on this pairing: its colour reuses what its shape has just worked out.
    template <typename F, typename Op>
    void paint(F& sdf, Op op, const Box& box) {
        int x0, x1, y0, y1;
        span(box.lo.x, box.hi.x, unit_, w_, x0, x1);
        span(box.lo.y, box.hi.y, unit_, h_, y0, y1);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                // Sampled at the pixel's centre: column 0 of 128 is (0.5 - 64) / 64, about -0.992.
                Vec2 p((x + 0.5f - w_ * 0.5f) / unit_, (y + 0.5f - h_ * 0.5f) / unit_);
                // Distance becomes pixels and then coverage: an edge through the centre covers
                // 0.5, half a pixel inside 1 and half a pixel outside 0. This needs sdf to grow at
                // about one unit per unit near the edge; a steeper one sharpens the edge, a
                // flatter one blurs it.
                float cov = std::clamp(0.5f - sdf(p) * unit_, 0.0f, 1.0f);
                // Untouched pixels skip op, so the colour function of shade runs only where the
                // shape shows.
                if (cov > 0.0f) {
                    op(&px_[(static_cast<size_t>(y) * w_ + x) * 4], cov, p);
                }
            }
        }
    }

    int w_, h_;
    float unit_;
    std::vector<float> px_;
};

constexpr int kIcon = 128;

// --- The pictures. Coordinates: centre 0, y up, half the shorter side 1.

SpriteAtlas::Image star() {
    Painter p(kIcon, kIcon);
    // Ten corners, 36 degrees apart from the top, alternate between the two radii. The last 0.05
    // rounds the points, and the shift down by 0.05 roughly centres the star: it reaches from
    // about -0.83 to 0.9.
    auto shape = [](Vec2 q) {
        constexpr float outer = 0.9f, inner = 0.4f;
        Vec2 v[10];
        for (int i = 0; i < 10; ++i) {
            float a = (90.0f + 36.0f * i) * kDegrees;
            float r = i % 2 == 0 ? outer : inner;
            v[i] = Vec2(std::cos(a) * r, std::sin(a) * r - 0.05f);
        }
        return polygon(q, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]}) - 0.05f;
    };
    p.fill(shape, Color::white());
    return p.finish();
}

// A cut gem in greys, so the tint gives it its colour and the facets keep their shading.
SpriteAtlas::Image diamond() {
    Painter p(kIcon, kIcon);
    const Vec2 tl(-0.5f, 0.55f), tr(0.5f, 0.55f), gl(-0.92f, 0.12f), gr(0.92f, 0.12f),
        tip(0.0f, -0.88f), ml(-0.22f, 0.12f), mr(0.22f, 0.12f);
    // The whole silhouette goes first, grown by 0.02, so a thin rim of it stays round the facets.
    // The facets share the named corners, so moving one corner moves every facet that meets there.
    p.fill([&](Vec2 q) { return polygon(q, {tl, tr, gr, tip, gl}) - 0.02f; }, grey(0.82f));
    p.fill([&](Vec2 q) { return polygon(q, {tl, ml, gl}); }, grey(0.95f));
    p.fill([&](Vec2 q) { return polygon(q, {tl, tr, mr, ml}); }, grey(1.0f));
    p.fill([&](Vec2 q) { return polygon(q, {tr, gr, mr}); }, grey(0.88f));
    p.fill([&](Vec2 q) { return polygon(q, {gl, ml, tip}); }, grey(0.78f));
    p.fill([&](Vec2 q) { return polygon(q, {ml, mr, tip}); }, grey(0.9f));
    p.fill([&](Vec2 q) { return polygon(q, {mr, gr, tip}); }, grey(0.66f));
    // A glint on the table.
    p.fill(
        [](Vec2 q) {
            return capsule(q, {-0.32f, 0.42f}, {-0.12f, 0.42f}, 0.035f);
        },
        Color(1, 1, 1, 0.9f));
    return p.finish();
}

// The tutorial hand, index finger up: white with a dark outline round every part, so the
// folded fingers read, and a grey cuff.
SpriteAtlas::Image hand() {
    Painter p(kIcon, kIcon);
    const Color ink = grey(0.2f);
    constexpr float line = 0.055f;
    // Parts are painted back to front, thumb, palm, folded fingers, index finger, cuff, and each
    // one's outline covers the part behind it. Another order would draw the seams on the wrong
    // side.
    p.outlined(
        [](Vec2 q) {
            return capsule(q, {-0.3f, -0.4f}, {-0.7f, -0.04f}, 0.15f);
        },
        Color::white(), ink, line);
    p.outlined(
        [](Vec2 q) {
            return roundBox(q, {0.08f, -0.3f}, {0.48f, 0.38f}, 0.2f);
        },
        Color::white(), ink, line);
    // Right to left: the fingers stand 0.2 apart but are 0.24 wide, so each overlaps the one
    // painted before it.
    for (float x : {0.46f, 0.26f, 0.06f}) {
        p.outlined(
            [&](Vec2 q) {
                return capsule(q, {x, -0.02f}, {x, 0.12f}, 0.12f);
            },
            Color::white(), ink, line);
    }
    p.outlined(
        [](Vec2 q) {
            return capsule(q, {-0.22f, -0.1f}, {-0.22f, 0.8f}, 0.17f);
        },
        Color::white(), ink, line);
    p.outlined(
        [](Vec2 q) {
            return roundBox(q, {0.08f, -0.84f}, {0.42f, 0.13f}, 0.04f);
        },
        grey(0.75f), ink, line);
    return p.finish();
}

SpriteAtlas::Image gear() {
    Painter p(kIcon, kIcon);
    p.fill(
        [](Vec2 q) {
            // The teeth reach from 0.54 to 0.94 out, so their roots sink into this 0.62 disc and
            // leave no gap.
            float d = circle(q, {}, 0.62f);
            for (int i = 0; i < 8; ++i) {
                // Turning the point by -45 * i is the same as turning the tooth by 45 * i, and
                // eight steps close the circle.
                Vec2 r = rotate(q, -45.0f * i);
                d = std::min(d, roundBox(r, {0.0f, 0.74f}, {0.15f, 0.2f}, 0.05f));
            }
            // The hole is cut from the finished union, so no later part can fill it again.
            return cut(d, circle(q, {}, 0.27f));
        },
        Color::white());
    return p.finish();
}

// Shared by soundOn and soundOff, so the speaker stays put when the two icons are swapped. Box and
// cone overlap by 0.05 and leave no seam.
float speaker(Vec2 q) {
    float box = roundBox(q, {-0.56f, 0.0f}, {0.17f, 0.22f}, 0.04f);
    float cone = polygon(q, {{-0.44f, 0.22f}, {-0.1f, 0.56f}, {-0.1f, -0.56f}, {-0.44f, -0.22f}});
    return std::min(box, cone - 0.03f);
}

SpriteAtlas::Image soundOn() {
    Painter p(kIcon, kIcon);
    p.fill(speaker, Color::white());
    p.fill(
        [](Vec2 q) {
            // Starting at -45 and sweeping 90 degrees centres the wave on the rightward direction;
            // the larger one below does so with -50 and 100.
            return arc(q, {-0.06f, 0.0f}, 0.32f, -45.0f, 90.0f, 0.065f);
        },
        Color::white());
    p.fill(
        [](Vec2 q) {
            return arc(q, {-0.06f, 0.0f}, 0.62f, -50.0f, 100.0f, 0.065f);
        },
        Color::white());
    return p.finish();
}

SpriteAtlas::Image soundOff() {
    Painter p(kIcon, kIcon);
    p.fill(speaker, Color::white());
    p.fill(
        [](Vec2 q) {
            return std::min(capsule(q, {0.2f, -0.24f}, {0.68f, 0.24f}, 0.07f),
                            capsule(q, {0.2f, 0.24f}, {0.68f, -0.24f}, 0.07f));
        },
        Color::white());
    return p.finish();
}

// The screen is a real hole, so whatever lies behind the icon shows through. Used by both
// vibration icons.
float phone(Vec2 q) {
    float body = roundBox(q, {}, {0.3f, 0.54f}, 0.1f);
    float screen = roundBox(q, {0.0f, 0.04f}, {0.2f, 0.38f}, 0.03f);
    return cut(body, screen);
}

SpriteAtlas::Image vibrationOn() {
    Painter p(kIcon, kIcon);
    p.fill(phone, Color::white());
    p.fill(
        [](Vec2 q) {
            Vec2 m(std::fabs(q.x), q.y);  // both sides at once
            return std::min(
                polyline(
                    m,
                    {{0.5f, 0.34f}, {0.62f, 0.17f}, {0.5f, 0.0f}, {0.62f, -0.17f}, {0.5f, -0.34f}},
                    0.045f),
                polyline(m, {{0.76f, 0.2f}, {0.86f, 0.07f}, {0.76f, -0.07f}, {0.86f, -0.2f}},
                         0.045f));
        },
        Color::white());
    return p.finish();
}

SpriteAtlas::Image vibrationOff() {
    Painter p(kIcon, kIcon);
    const Vec2 a(-0.62f, -0.72f), b(0.62f, 0.72f);
    // The cut is 0.15 to either side and the stroke drawn in it 0.07, which leaves a transparent
    // gap of 0.08. Without it the white stroke would vanish in the white phone.
    p.fill([&](Vec2 q) { return cut(phone(q), capsule(q, a, b, 0.15f)); }, Color::white());
    p.fill([&](Vec2 q) { return capsule(q, a, b, 0.07f); }, Color::white());
    return p.finish();
}

SpriteAtlas::Image home() {
    Painter p(kIcon, kIcon);
    p.fill(
        [](Vec2 q) {
            // The door's lower edge, -0.88, lies just below the walls' at -0.86, so the opening
            // runs out through the bottom instead of leaving a sliver. It is cut after the union
            // because roof and walls overlap.
            float roof = polygon(q, {{-0.88f, 0.02f}, {0.0f, 0.84f}, {0.88f, 0.02f}}) - 0.04f;
            float walls = roundBox(q, {0.0f, -0.38f}, {0.6f, 0.48f}, 0.06f);
            float chimney = roundBox(q, {0.46f, 0.52f}, {0.09f, 0.22f}, 0.02f);
            float door = roundBox(q, {0.0f, -0.6f}, {0.16f, 0.28f}, 0.05f);
            return cut(std::min(std::min(roof, walls), chimney), door);
        },
        Color::white());
    return p.finish();
}

SpriteAtlas::Image restart() {
    Painter p(kIcon, kIcon);
    // A sweep of 290 degrees from 120 ends at 410, which is 50, so a gap of 70 degrees stays open
    // at the top for the arrowhead.
    constexpr float r = 0.6f, from = 120.0f;
    p.fill([&](Vec2 q) { return arc(q, {}, r, from, 290.0f, 0.11f); }, Color::white());
    // Arrowhead at the start of the sweep, pointing on clockwise.
    Vec2 radial(std::cos(from * kDegrees), std::sin(from * kDegrees));
    // The radial direction turned a quarter clockwise. At 120 degrees it is about (0.87, 0.5),
    // pointing up and right into the gap.
    Vec2 along(radial.y, -radial.x);
    Vec2 end = radial * r;
    Vec2 tip = end + along * 0.3f, b0 = end + radial * 0.26f, b1 = end - radial * 0.26f;
    p.fill([&](Vec2 q) { return polygon(q, {tip, b0, b1}) - 0.03f; }, Color::white());
    return p.finish();
}

SpriteAtlas::Image play() {
    Painter p(kIcon, kIcon);
    p.fill(
        [](Vec2 q) {
            return polygon(q, {{-0.4f, 0.6f}, {0.66f, 0.0f}, {-0.4f, -0.6f}}) - 0.08f;
        },
        Color::white());
    return p.finish();
}

SpriteAtlas::Image lock() {
    Painter p(kIcon, kIcon);
    p.fill(
        [](Vec2 q) {
            // A half circle with a straight leg from each end. The legs stop at -0.05 and the
            // body's top is at 0.1, so they end inside it.
            float shackle = arc(q, {0.0f, 0.22f}, 0.34f, 0.0f, 180.0f, 0.1f);
            shackle = std::min(shackle, capsule(q, {-0.34f, 0.22f}, {-0.34f, -0.05f}, 0.1f));
            shackle = std::min(shackle, capsule(q, {0.34f, 0.22f}, {0.34f, -0.05f}, 0.1f));
            float body = roundBox(q, {0.0f, -0.36f}, {0.58f, 0.46f}, 0.12f);
            float keyhole = std::min(circle(q, {0.0f, -0.26f}, 0.11f),
                                     roundBox(q, {0.0f, -0.46f}, {0.05f, 0.16f}, 0.03f));
            return cut(std::min(shackle, body), keyhole);
        },
        Color::white());
    return p.finish();
}

// "AD" in white on an orange rounded tag: a badge, not tinted.
SpriteAtlas::Image adBadge() {
    // The only icon here that is not square: 128 by 80 gives an aspect of 1.6, and the tag is
    // sized from it to fill the width.
    Painter p(kIcon, 80);
    float w = p.aspect();
    p.outlined(
        [&](Vec2 q) {
            return roundBox(q, {}, {w - 0.08f, 0.9f}, 0.38f);
        },
        rgb(255, 152, 0), rgb(200, 90, 0), 0.08f);
    constexpr float s = 0.1f;
    p.fill(
        [](Vec2 q) {
            // Both letters are strokes of half-width s. The D's arc has radius 0.48, the same as
            // the height of its two bars, so the strokes join where the bars end.
            float a = polyline(q, {{-1.0f, -0.48f}, {-0.62f, 0.48f}, {-0.24f, -0.48f}}, s);
            a = std::min(a, capsule(q, {-0.86f, -0.14f}, {-0.38f, -0.14f}, s));
            float d = capsule(q, {0.2f, -0.48f}, {0.2f, 0.48f}, s);
            d = std::min(d, capsule(q, {0.2f, 0.48f}, {0.5f, 0.48f}, s));
            d = std::min(d, capsule(q, {0.2f, -0.48f}, {0.5f, -0.48f}, s));
            d = std::min(d, arc(q, {0.5f, 0.0f}, 0.48f, -90.0f, 180.0f, s));
            return std::min(a, d);
        },
        Color::white());
    return p.finish();
}

enum class Face { Happy, Sad, Cool, Wow };

SpriteAtlas::Image emoji(Face face) {
    Painter p(kIcon, kIcon);
    const Color skin = rgb(255, 204, 51), rim = rgb(214, 137, 16), ink = rgb(90, 50, 20);
    p.outlined([](Vec2 q) { return circle(q, {}, 0.92f); }, skin, rim, 0.06f);
    // Taking |x| mirrors the point, so one circle at x = 0.32 yields both eyes. r and y are
    // captured by value because the returned function outlives this call.
    auto eyes = [](float r, float y) {
        return [=](Vec2 q) { return circle(Vec2(std::fabs(q.x), q.y), {0.32f, y}, r); };
    };
    switch (face) {
        case Face::Happy:
            p.fill(eyes(0.1f, 0.26f), ink);
            // The sweep from 205 to 335 degrees is the lower part of its circle, which makes a
            // smile.
            p.fill([](Vec2 q) { return arc(q, {0.0f, 0.05f}, 0.5f, 205.0f, 130.0f, 0.06f); }, ink);
            break;
        case Face::Sad:
            p.fill(eyes(0.1f, 0.22f), ink);
            // Here the centre lies below the mouth and the sweep runs from 40 to 140 degrees over
            // the top, at -0.72 + 0.42 = -0.3, which turns the curve into a frown.
            p.fill([](Vec2 q) { return arc(q, {0.0f, -0.72f}, 0.42f, 40.0f, 100.0f, 0.06f); }, ink);
            p.fill(
                [](Vec2 q) {
                    return capsule(Vec2(std::fabs(q.x), q.y), {0.2f, 0.52f}, {0.46f, 0.44f}, 0.04f);
                },
                ink);
            break;
        case Face::Cool:
            p.fill(
                [](Vec2 q) {
                    // Lens and arm are measured at the mirrored point and so appear twice. The
                    // bridge uses q itself, as it spans the middle.
                    Vec2 m(std::fabs(q.x), q.y);
                    float lens = roundBox(m, {0.34f, 0.22f}, {0.27f, 0.16f}, 0.1f);
                    float bridge = capsule(q, {-0.1f, 0.3f}, {0.1f, 0.3f}, 0.04f);
                    float arm = capsule(m, {0.6f, 0.3f}, {0.84f, 0.36f}, 0.04f);
                    return std::min(std::min(lens, bridge), arm);
                },
                grey(0.12f));
            p.fill(
                [](Vec2 q) {
                    return capsule(q, {0.2f, 0.28f}, {0.32f, 0.2f}, 0.03f);
                },
                grey(1.0f, 0.6f));
            p.fill(
                [](Vec2 q) {
                    return arc(q, {0.0f, -0.05f}, 0.45f, 220.0f, 100.0f, 0.06f);
                },
                ink);
            break;
        case Face::Wow:
            p.fill(eyes(0.13f, 0.24f), ink);
            p.fill(eyes(0.045f, 0.29f), Color::white());
            p.fill(
                [](Vec2 q) {
                    return arc(Vec2(std::fabs(q.x), q.y), {0.32f, 0.3f}, 0.24f, 55.0f, 70.0f,
                               0.04f);
                },
                ink);
            p.fill([](Vec2 q) { return roundBox(q, {0.0f, -0.4f}, {0.17f, 0.22f}, 0.17f); }, ink);
            break;
    }
    return p.finish();
}

// A rounded rectangle filling the picture, to be nine-sliced with borders just past its corners.
SpriteAtlas::Image rounded(int w, int h, float radiusPx, float borderPx) {
    Painter p(w, h);
    float unit = std::min(w, h) * 0.5f;
    // The 0.02 keeps the edge off the picture's border, so its anti-aliasing is not cut. For the
    // 96 x 64 bar the unit is 32 and half is (1.48, 0.98). borderPx must be at least radiusPx, or
    // the nine-slice would stretch the curve of the corners.
    Vec2 half(w * 0.5f / unit - 0.02f, h * 0.5f / unit - 0.02f);
    float r = radiusPx / unit;
    p.fill([&](Vec2 q) { return roundBox(q, {}, half, r); }, Color::white());
    return p.finish({borderPx, borderPx, borderPx, borderPx});
}

// A face over a darker lip along the bottom, so a tinted button reads as raised.
SpriteAtlas::Image button() {
    constexpr int size = 128;
    constexpr float unit = size * 0.5f, radius = 44.0f / unit, lip = 8.0f / unit;
    Painter p(size, size);
    Vec2 half(1.0f - 0.02f, 1.0f - 0.02f);
    p.fill([&](Vec2 q) { return roundBox(q, {}, half, radius); }, grey(0.72f));
    // The face is shorter by the lip and raised by half of it. The two tops coincide, and its
    // lower edge sits 8 pixels above that of the grey base, which shows there as the lip.
    Vec2 faceHalf(half.x, half.y - lip * 0.5f);
    p.fill(
        [&](Vec2 q) {
            return roundBox(q, {0.0f, lip * 0.5f}, faceHalf, radius);
        },
        Color::white());
    return p.finish({52.0f, 52.0f, 52.0f, 52.0f});
}

SpriteAtlas::Image disc() {
    Painter p(kIcon, kIcon);
    p.fill([](Vec2 q) { return circle(q, {}, 0.96f); }, Color::white());
    return p.finish();
}

SpriteAtlas::Image ring() {
    Painter p(kIcon, kIcon);
    // |distance to the circle| less 0.14 is a band on both sides of it, here from radius 0.66 to
    // 0.94.
    p.fill([](Vec2 q) { return std::fabs(circle(q, {}, 0.8f)) - 0.14f; }, Color::white());
    return p.finish();
}

// Opaque white is the same premultiplied or not, so the bytes are filled in directly. pack takes
// whiteSpot_ from the middle of this sprite.
SpriteAtlas::Image white() {
    SpriteAtlas::Image img;
    img.width = img.height = 16;
    img.pixels.assign(16 * 16 * 4, 255);
    return img;
}

SpriteAtlas::Image check() {
    Painter p(kIcon, kIcon);
    p.fill(
        [](Vec2 q) {
            return polyline(q, {{-0.6f, 0.02f}, {-0.2f, -0.4f}, {0.62f, 0.5f}}, 0.12f);
        },
        Color::white());
    return p.finish();
}

SpriteAtlas::Image cross() {
    Painter p(kIcon, kIcon);
    p.fill(
        [](Vec2 q) {
            return std::min(capsule(q, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.13f),
                            capsule(q, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.13f));
        },
        Color::white());
    return p.finish();
}

// Points right; turned by the pointer that uses it.
SpriteAtlas::Image arrow() {
    Painter p(kIcon, kIcon);
    p.fill(
        [](Vec2 q) {
            float shaft = roundBox(q, {-0.3f, 0.0f}, {0.46f, 0.16f}, 0.06f);
            float head = polygon(q, {{0.05f, 0.58f}, {0.82f, 0.0f}, {0.05f, -0.58f}}) - 0.05f;
            return std::min(shaft, head);
        },
        Color::white());
    return p.finish();
}

// --- The "new puzzle unlocked" pictures: friendly, many-coloured illustrations on a paper card,
// drawn in a dark ink outline so they read at a glance on the win panel.

constexpr int kPicture = 240;
// In painter units: 4.2 pixels on the 240-pixel card, whose unit is 120.
constexpr float kLine = 0.035f;  // the ink outline

constexpr Color kInk = rgb(62, 42, 52);
constexpr Color kRed = rgb(239, 71, 76);
constexpr Color kOrange = rgb(255, 150, 40);
constexpr Color kYellow = rgb(255, 207, 51);
constexpr Color kGreen = rgb(96, 196, 84);
constexpr Color kBlue = rgb(64, 150, 240);
constexpr Color kPurple = rgb(160, 100, 220);
constexpr Color kPink = rgb(255, 128, 176);
constexpr Color kWood = rgb(246, 206, 150);
constexpr Color kWoodDark = rgb(214, 160, 100);

Color mixed(Color a, Color b, float t) {
    return engine::lerp(a, b, t);
}
// Alpha is left alone. k may exceed 1, which brightens; finish clamps the result.
Color darker(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
// The white carries c's own alpha, so mixing changes the colour but not the transparency.
Color lighter(Color c, float t) {
    return mixed(c, Color(1.0f, 1.0f, 1.0f, c.a), t);
}

// Close to the true distance near the edge, which is all the anti-aliasing needs.
float ellipse(Vec2 p, Vec2 c, Vec2 r) {
    Vec2 d = p - c;
    float k0 = engine::length(Vec2(d.x / r.x, d.y / r.y));
    float k1 = engine::length(Vec2(d.x / (r.x * r.x), d.y / (r.y * r.y)));
    // At the centre both lengths approach 0 and the quotient would be undefined, so the distance
    // to the nearest edge is returned directly. On the edge itself k0 is 1 and the result 0.
    if (k1 < 1e-6f) {
        return -std::min(r.x, r.y);
    }
    return k0 * (k0 - 1.0f) / k1;
}

// A five-pointed star's corners, point up, worked out before painting.
std::array<Vec2, 10> starCorners(Vec2 centre, float outer, float inner) {
    std::array<Vec2, 10> v;
    for (int i = 0; i < 10; ++i) {
        float a = (90.0f + 36.0f * i) * kDegrees;
        float r = i % 2 == 0 ? outer : inner;
        v[i] = centre + Vec2(std::cos(a) * r, std::sin(a) * r);
    }
    return v;
}

// polygon takes an initializer_list, which cannot be made from an array, hence the corners written
// out.
float starShape(Vec2 q, const std::array<Vec2, 10>& v) {
    return polygon(q, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]});
}

// Coordinates turned by `degrees` about `origin`, the sine and cosine worked out once rather than
// per pixel.
struct Frame {
    Vec2 origin;
    float c, s;
    Frame(Vec2 o, float degrees)
        : origin(o), c(std::cos(degrees * kDegrees)), s(std::sin(degrees * kDegrees)) {}
    // Takes a picture point into the turned frame, and world below is its inverse. For 90 degrees
    // about the centre, world takes (1, 0) to (0, 1) and local takes it back. Shapes are described
    // upright and tested at local(q), which makes them appear turned anticlockwise.
    Vec2 local(Vec2 p) const {
        Vec2 d = p - origin;
        return {c * d.x + s * d.y, c * d.y - s * d.x};
    }
    Vec2 world(Vec2 v) const { return origin + Vec2(c * v.x - s * v.y, s * v.x + c * v.y); }
};

// Union with a rounded seam of about k.
float blend(float a, float b, float k) {
    // Far from the seam h is 0 or 1 and the smaller distance is returned unchanged. Where a equals
    // b, h is 0.5 and the result is k / 4 lower, so the join bulges out. k must not be 0.
    float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1.0f - h);
}

// A rounded body lit from the upper left; t runs -1..1 across it, left edge to right edge.
Color cylinder(Color c, float t) {
    // Callers pass points on the soft edge, which can lie a little past the side; without the
    // clamp the root below would be taken of a negative number.
    t = std::clamp(t, -1.0f, 1.0f);
    // The light falls off to the right: 0.84 at the left edge, 1.06 in the middle and 0.64 at the
    // right edge. The glint peaks at t = -0.45, halfway to white, and is gone 0.2 to either side.
    float light = 0.74f + 0.32f * std::sqrt(1.0f - t * t) - 0.1f * t;
    float glint = std::max(0.0f, 1.0f - std::fabs(t + 0.45f) / 0.2f);
    Color out = lighter(darker(c, light), 0.5f * glint);
    out.a = c.a;
    return out;
}

// The card under every picture: warm paper with a faint sunburst inside a golden rim. Painted
// once and copied.
Painter unlockCard() {
    // A function-local static is initialised once even when several unlock painters arrive on
    // different threads: the first paints it and the others wait. Each caller then gets its own
    // copy, so painting on it cannot disturb another picture.
    static const Painter blank = [] {
        Painter p(kPicture, kPicture);
        auto card = [](Vec2 q) { return roundBox(q, {}, {0.97f, 0.97f}, 0.3f); };
        p.outlined(card, rgb(255, 248, 230), rgb(255, 190, 60), 0.06f);
        p.fill(
            [&](Vec2 q) {
                // The offset makes every angle positive, so fmod does not go negative, and m runs
                // from -15 to 15. One ray, 15 degrees wide, comes every 30, twelve in all; the
                // first spans 0 to 15 degrees.
                float a = std::atan2(q.y, q.x) / kDegrees + 367.5f;
                float m = std::fmod(a, 30.0f) - 15.0f;
                // Multiplying by the distance from the centre turns the angle into a length, which
                // keeps the rays' edges about one pixel soft all the way out.
                float ray = (std::fabs(m) - 7.5f) * kDegrees * engine::length(q);
                // The second term confines the rays to the paper inside the 0.06 rim.
                return std::max(ray, card(q) + 0.06f);
            },
            rgb(255, 236, 198));
        return p;
    }();
    return blank;
}

// A heart-shaped board of square slots, cubes sitting in all but two of them.
SpriteAtlas::Image unlockShapes() {
    Painter p = unlockCard();
    static constexpr const char* kRows[] = {".##.##.", "#######", "#######",
                                            ".#####.", "..###..", "...#..."};
    constexpr float pitch = 0.225f, depth = 0.06f;
    const Color palette[] = {kRed, kOrange, kYellow, kGreen, kBlue, kPurple};
    // Row 0 is the top, and the grid is centred on column 3 and between rows 2 and 3. Cell (0, 0)
    // lies at x = -3 * 0.225 = -0.675 and y = 2.5 * 0.225 + 0.05 = 0.6125. board below inverts
    // this formula, so the two must change together.
    auto centre = [&](int col, int row) {
        return Vec2((col - 3) * pitch, (2.5f - row) * pitch + 0.05f);
    };
    // Only the cell under the point and its neighbours can be nearest.
    auto board = [&](Vec2 q) {
        // Points off the grid give a column or row outside it; the loop bounds are clamped, so
        // kRows is never read out of range. With no slot nearby the distance stays 1e9.
        const int col = static_cast<int>(std::lround(q.x / pitch)) + 3;
        const int row = static_cast<int>(std::lround(2.5f - (q.y - 0.05f) / pitch));
        float d = 1e9f;
        for (int r = std::max(row - 1, 0); r <= std::min(row + 1, 5); ++r) {
            for (int c = std::max(col - 1, 0); c <= std::min(col + 1, 6); ++c) {
                if (kRows[r][c] == '#') {
                    // Each cell reaches 0.05 beyond its half pitch, so neighbours overlap and
                    // merge into one board with a rim round the slots.
                    d = std::min(d,
                                 roundBox(q, centre(c, r),
                                          Vec2(pitch * 0.5f + 0.05f, pitch * 0.5f + 0.05f), 0.09f));
                }
            }
        }
        return d;
    };
    const Box all = around({0.0f, 0.0f}, {0.9f, 0.9f});
    // Measuring at q + down draws the board 0.06 lower. The ink surrounds both copies, then the
    // low one is painted as the thickness and the high one as the top.
    const Vec2 down(0.0f, depth);
    p.fill([&](Vec2 q) { return std::min(board(q), board(q + down)) - kLine; }, kInk, all);
    p.fill([&](Vec2 q) { return board(q + down); }, kWoodDark, all);
    p.fill([&](Vec2 q) { return board(q); }, kWood, all);
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 7; ++col) {
            if (kRows[row][col] != '#') {
                continue;
            }
            const Vec2 c = centre(col, row);
            // The fills below touch only this cell. Without the box each of the many small parts
            // would be measured at every pixel of the card.
            const Box cell = around(c, Vec2(pitch * 0.5f, pitch * 0.5f));
            constexpr float slot = pitch * 0.5f - 0.025f, cube = pitch * 0.5f - 0.038f;
            // Two layers make the slot look sunk: the darker one is shorter and shifted up so that
            // their tops meet, leaving a lighter strip of 0.024 along the bottom.
            p.fill([&](Vec2 q) { return roundBox(q, c, Vec2(slot, slot), 0.05f); },
                   rgb(190, 128, 78), cell);
            p.fill(
                [&](Vec2 q) {
                    return roundBox(q, c + Vec2(0.0f, 0.012f), Vec2(slot, slot - 0.012f), 0.05f);
                },
                rgb(160, 100, 58), cell);
            if ((row == 2 && col == 5) || (row == 3 && col == 1)) {
                continue;  // a couple left empty, so the slots read as slots
            }
            // Neighbours in a row differ by 1 and in a column by 2, so no two touching sides share
            // a colour. Row 0, column 1 is orange; the cube below it has index 3, green.
            const Color colour = palette[(col + 2 * row) % 6];
            p.fill(
                [&](Vec2 q) { return roundBox(q, c - Vec2(0.0f, 0.01f), Vec2(cube, cube), 0.05f); },
                darker(colour, 0.68f), cell);
            p.fill(
                [&](Vec2 q) {
                    return roundBox(q, c + Vec2(0.0f, 0.008f), Vec2(cube - 0.005f, cube - 0.014f),
                                    0.045f);
                },
                colour, cell);
            p.fill(
                [&](Vec2 q) {
                    return roundBox(q, c + Vec2(0.0f, cube * 0.5f), Vec2(cube * 0.75f, cube * 0.3f),
                                    0.03f);
                },
                lighter(colour, 0.35f), cell);
            p.fill(
                [&](Vec2 q) {
                    return capsule(q, c + Vec2(-cube * 0.55f, cube * 0.55f),
                                   c + Vec2(-cube * 0.15f, cube * 0.55f), 0.012f);
                },
                Color(1, 1, 1, 0.85f), cell);
        }
    }
    return p.finish();
}

// An upright hexagonal pencil, eraser up: `top` is where the paint meets the ferrule.
void hexPencil(Painter& p, Vec2 top, Color paint) {
    constexpr float half = 0.17f, length = 0.75f, cone = 0.32f;
    // Heights run down from `top`: with top.y at 0.38 the paint ends at -0.37 and the point at
    // -0.69.
    const float x = top.x, bottom = top.y - length, tip = bottom - cone;
    auto eraser = [=](Vec2 q) {
        return roundBox(q, {x, top.y + 0.2f}, {half - 0.015f, 0.11f}, 0.08f);
    };
    auto ferrule = [=](Vec2 q) {
        return roundBox(q, {x, top.y + 0.07f}, {half + 0.01f, 0.08f}, 0.02f);
    };
    // The paint ends in a lobe on each facet where the sharpening cone cuts it.
    auto body = [=](Vec2 q) {
        // The middle facet is as wide as `half` and the side ones half of that, so the three lobes
        // together span the pencil's width.
        float d =
            roundBox(q, {x, (top.y + bottom) * 0.5f}, {half, (top.y - bottom) * 0.5f}, 0.005f);
        d = std::min(d, ellipse(q, {x, bottom}, {half * 0.5f, 0.075f}));
        d = std::min(d, ellipse(q, {x - half * 0.75f, bottom}, {half * 0.25f, 0.045f}));
        return std::min(d, ellipse(q, {x + half * 0.75f, bottom}, {half * 0.25f, 0.045f}));
    };
    auto wood = [=](Vec2 q) {
        return polygon(q, {{x - half, bottom + 0.02f}, {x + half, bottom + 0.02f}, {x, tip}}) -
               0.01f;
    };
    // Reaches from the point to just above the eraser, with 0.06 spare on every side, which must
    // stay larger than the ink's 0.035 or the outline would be cut off.
    const Box box = around({x, (top.y + 0.32f + tip) * 0.5f},
                           {half + 0.06f, (top.y + 0.32f - tip) * 0.5f + 0.06f});
    p.fill(
        [&](Vec2 q) {
            return std::min(std::min(eraser(q), ferrule(q)), std::min(body(q), wood(q))) - kLine;
        },
        kInk, box);
    p.shade(
        wood, [&](Vec2 q) { return mixed(kWood, kWoodDark, 0.5f + 0.5f * (q.x - x) / half); }, box);
    // The max keeps only the lowest 0.11 of the cone, which becomes the lead. It is painted after
    // the wood and before the body, whose lobes then cover the cone's upper edge.
    p.fill([&](Vec2 q) { return std::max(wood(q), q.y - (tip + 0.11f)); }, rgb(70, 70, 84), box);
    // The whole body gets the darkest shade first; the middle and right facets then go over it,
    // which leaves 0.8 on the left.
    p.fill(body, darker(paint, 0.8f), box);
    p.fill([&](Vec2 q) { return std::max(body(q), std::fabs(q.x - x) - half * 0.5f); }, paint, box);
    p.fill([&](Vec2 q) { return std::max(body(q), x + half * 0.5f - q.x); }, darker(paint, 0.9f),
           box);
    // The edges between the facets.
    for (float ex : {x - half * 0.5f, x + half * 0.5f}) {
        p.fill([&](Vec2 q) { return std::max(body(q), std::fabs(q.x - ex) - 0.006f); },
               kInk.withAlpha(0.35f), box);
    }
    p.fill(
        [&](Vec2 q) {
            return capsule(q, {x - half * 0.3f, top.y - 0.06f}, {x - half * 0.3f, bottom + 0.04f},
                           0.015f);
        },
        Color(1, 1, 1, 0.45f), box);
    p.fill([&](Vec2 q) { return ferrule(q) - kLine * 0.5f; }, kInk, box);
    p.shade(
        ferrule, [&](Vec2 q) { return cylinder(rgb(196, 202, 214), (q.x - x) / half); }, box);
    for (float y : {top.y + 0.03f, top.y + 0.11f}) {
        p.fill(
            [&](Vec2 q) {
                return capsule(q, {x - half, y}, {x + half, y}, 0.008f);
            },
            kInk.withAlpha(0.5f), box);
    }
    // The cut drops the part of the eraser below top.y + 0.15, the ferrule's upper edge, so
    // neither this ink nor the rubber covers much of the ferrule painted before it.
    p.fill([&](Vec2 q) { return cut(eraser(q), q.y - (top.y + 0.15f)) - kLine * 0.5f; }, kInk, box);
    p.shade([&](Vec2 q) { return cut(eraser(q), q.y - (top.y + 0.15f)); },
            [&](Vec2 q) { return cylinder(rgb(255, 150, 170), (q.x - x) / half); }, box);
}

SpriteAtlas::Image unlockHexPencils() {
    Painter p = unlockCard();
    hexPencil(p, {-0.5f, 0.26f}, kRed);
    hexPencil(p, {0.5f, 0.26f}, kBlue);
    hexPencil(p, {0.0f, 0.38f}, kYellow);
    return p.finish();
}

// A pencil cup on the table at `base` (its bottom middle), a couple of pencils in it.
void pencilCup(Painter& p, Vec2 base, float half, float height, Color colour, Color band) {
    const float x = base.x, top = base.y + height;
    const Vec2 lip(half, 0.07f);
    const Box box =
        around({x, base.y + height * 0.5f + 0.2f}, {half + 0.25f, height * 0.5f + 0.45f});
    // The opening is two ellipses: rim is the outer edge and mouth a slightly smaller one inside
    // it. The area between them is the ring of the lip.
    auto rim = [=](Vec2 q) { return ellipse(q, {x, top}, lip); };
    auto mouth = [=](Vec2 q) { return ellipse(q, {x, top}, lip - Vec2(0.035f, 0.022f)); };
    // Three overlapping parts: sides narrowing to 84 percent at the foot, the front half of the
    // rim, and a flat ellipse that rounds the bottom. The mouth is cut out last so that the inside
    // stays visible.
    auto wall = [=](Vec2 q) {
        float side = polygon(q, {{x - half, top},
                                 {x - half * 0.84f, base.y},
                                 {x + half * 0.84f, base.y},
                                 {x + half, top}});
        float front = std::max(rim(q), q.y - top);
        float foot = ellipse(q, {x, base.y}, {half * 0.84f, lip.y * 0.8f});
        return cut(std::min(std::min(side, front), foot), mouth(q));
    };
    auto ring = [=](Vec2 q) { return cut(rim(q), mouth(q)); };
    auto frontHalf = [=](Vec2 q) { return q.y - top; };
    p.fill([&](Vec2 q) { return std::min(rim(q), wall(q)) - kLine; }, kInk, box);
    p.fill(ring, lighter(colour, 0.3f), box);
    p.fill(mouth, kInk, box);
    p.fill([&](Vec2 q) { return mouth(q) + 0.012f; }, darker(colour, 0.4f), box);
    // The pencils go in before the front wall, which hides their feet.
    const Color leads[] = {kGreen, kRed};
    // Each pencil starts 0.2 below the rim and leans about that foot, 14 degrees to the left or 12
    // to the right. The frame lets the stick and its point be described upright.
    for (int i = 0; i < 2; ++i) {
        const Vec2 foot(x + (i == 0 ? -0.06f : 0.07f), top - 0.2f);
        const float angle = i == 0 ? 14.0f : -12.0f, length = i == 0 ? 0.5f : 0.42f;
        const Frame frame(foot, angle);
        auto local = [=](Vec2 q) { return frame.local(q); };
        auto stick = [=](Vec2 q) {
            return roundBox(local(q), {0.0f, length * 0.5f}, {0.045f, length * 0.5f}, 0.01f);
        };
        auto point = [=](Vec2 q) {
            return polygon(local(q),
                           {{-0.045f, length}, {0.045f, length}, {0.0f, length + 0.14f}}) -
                   0.006f;
        };
        p.fill([&](Vec2 q) { return std::min(stick(q), point(q)) - kLine * 0.7f; }, kInk, box);
        p.fill(point, kWood, box);
        p.fill([&](Vec2 q) { return std::max(point(q), length + 0.07f - local(q).y); }, leads[i],
               box);
        p.shade(
            stick, [&](Vec2 q) { return cylinder(leads[i], local(q).x / 0.045f); }, box);
    }
    // From here the front goes over the pencils. Painted earlier, it would leave their feet
    // standing in front of the cup.
    p.fill([&](Vec2 q) { return wall(q) - kLine * 0.5f; }, kInk, box);
    p.shade(
        wall, [&](Vec2 q) { return cylinder(colour, (q.x - x) / half); }, box);
    // The front half of the lip is painted again because the pencils and the wall have covered it;
    // the back half must stay behind the pencils.
    p.fill([&](Vec2 q) { return std::max(ring(q), frontHalf(q)); }, lighter(colour, 0.3f), box);
    p.fill([&](Vec2 q) { return std::max(std::fabs(mouth(q)) - 0.008f, frontHalf(q)); }, kInk, box);
    // A painted band round the middle, spotted.
    const float mid = base.y + height * 0.42f;
    p.shade([&](Vec2 q) { return std::max(wall(q), std::fabs(q.y - mid) - 0.065f); },
            [&](Vec2 q) { return cylinder(band, (q.x - x) / half); }, box);
    p.fill(
        [&](Vec2 q) {
            float dots = 1e9f;
            for (float dx : {-0.55f, 0.0f, 0.55f}) {
                dots = std::min(dots, circle(q, {x + dx * half, mid}, 0.026f));
            }
            return dots;
        },
        Color(1, 1, 1, 0.9f), box);
}

// A glass bottle standing at `base`, a cap on and a label with a star.
void bottle(Painter& p, Vec2 base, float half, float height, Color glass, Color cap) {
    // Heights are fractions of the whole: standing at -0.7 and 1.25 tall, the bottle has its
    // shoulder at 0.025 and its neck ending at 0.45, with the cap above that.
    const float x = base.x, shoulder = base.y + height * 0.58f, neckHalf = half * 0.42f;
    const float neckTop = base.y + height - 0.1f;
    const Box box = around({x, base.y + height * 0.5f}, {half + 0.08f, height * 0.5f + 0.08f});
    auto shape = [=](Vec2 q) {
        float body =
            roundBox(q, {x, (base.y + shoulder) * 0.5f}, {half, (shoulder - base.y) * 0.5f}, 0.09f);
        float shoulders = polygon(q, {{x - half, shoulder - 0.05f},
                                      {x - neckHalf, shoulder + 0.2f},
                                      {x + neckHalf, shoulder + 0.2f},
                                      {x + half, shoulder - 0.05f}});
        float neck = roundBox(q, {x, (shoulder + neckTop) * 0.5f + 0.05f},
                              {neckHalf, (neckTop - shoulder) * 0.5f}, 0.02f);
        // Only body and shoulders are blended, which softens the corner between them; the neck is
        // joined plainly and keeps its crisp sides.
        return std::min(blend(body, shoulders, 0.06f), neck);
    };
    auto lid = [=](Vec2 q) {
        return roundBox(q, {x, neckTop + 0.05f}, {neckHalf + 0.035f, 0.065f}, 0.03f);
    };
    p.fill([&](Vec2 q) { return std::min(shape(q), lid(q)) - kLine; }, kInk, box);
    p.shade(
        shape, [&](Vec2 q) { return cylinder(glass, (q.x - x) / half); }, box);
    const float labelY = base.y + height * 0.3f;
    // The bottle's own shape clipped to a band 0.24 high, so the label follows the glass to its
    // edges whatever the width.
    auto label = [=](Vec2 q) { return std::max(shape(q), std::fabs(q.y - labelY) - 0.12f); };
    p.fill([&](Vec2 q) { return label(q) - kLine * 0.5f; }, kInk, box);
    p.shade(
        label, [&](Vec2 q) { return cylinder(rgb(255, 250, 236), (q.x - x) / half); }, box);
    const auto corners = starCorners({x, labelY - 0.01f}, 0.085f, 0.036f);
    p.fill([&](Vec2 q) { return starShape(q, corners) - 0.008f; }, darker(glass, 0.85f), box);
    p.fill([&](Vec2 q) { return lid(q) - kLine * 0.5f; }, kInk, box);
    p.shade(
        lid, [&](Vec2 q) { return cylinder(cap, (q.x - x) / (neckHalf + 0.035f)); }, box);
}

SpriteAtlas::Image unlockCups() {
    Painter p = unlockCard();
    constexpr float floor = -0.7f;
    // The shadow is painted first, under everything that stands on the floor line, and is mostly
    // transparent so the card shows through.
    p.fill([](Vec2 q) { return ellipse(q, {0.0f, floor}, {0.86f, 0.09f}); }, kInk.withAlpha(0.18f));
    pencilCup(p, {-0.66f, floor}, 0.2f, 0.62f, kBlue, kYellow);
    bottle(p, {-0.22f, floor}, 0.17f, 1.25f, kGreen, kRed);
    pencilCup(p, {0.22f, floor}, 0.2f, 0.55f, kPink, kPurple);
    bottle(p, {0.66f, floor}, 0.17f, 1.1f, rgb(90, 180, 235), kOrange);
    return p.finish();
}

// A round pencil sharpened to a coloured point, laid along `angle` degrees from upright about
// `pivot`, starting `from` units out.
void roundPencil(Painter& p, Vec2 pivot, float angle, Color colour) {
    // All lengths are measured out from the pivot along the pencil: paint from 0.46 to 1.2, then
    // wood narrowing to the tip at 1.58.
    constexpr float half = 0.095f, from = 0.46f, end = 1.2f, tip = 1.58f;
    const Frame frame(pivot, angle);
    auto local = [=](Vec2 q) { return frame.local(q); };
    auto body = [=](Vec2 q) {
        return roundBox(local(q), {0.0f, (from + end) * 0.5f}, {half, (end - from) * 0.5f}, 0.03f);
    };
    auto wood = [=](Vec2 q) {
        return polygon(local(q), {{-half, end - 0.02f}, {half, end - 0.02f}, {0.0f, tip}}) - 0.01f;
    };
    // Where the paint meets the wood it is scalloped by the sharpener.
    auto scallops = [=](Vec2 q) {
        Vec2 v = local(q);
        float d = 1e9f;
        // Three small circles sit on the end of the paint and stick out 0.033 over the wood. The
        // clip after the loop stops the outer two from bulging past the pencil's sides.
        for (float sx : {-0.064f, 0.0f, 0.064f}) {
            d = std::min(d, circle(v, {sx, end}, 0.033f));
        }
        return std::max(d, std::fabs(v.x) - half);
    };
    // The box must be upright although the pencil leans, so its four corners are turned into the
    // picture and their extremes taken. The 0.06 added below leaves room for the ink.
    Vec2 box0(1e9f, 1e9f), box1(-1e9f, -1e9f);
    for (Vec2 c : {Vec2(-half, from), Vec2(half, from), Vec2(-half, tip), Vec2(half, tip)}) {
        Vec2 w = frame.world(c);
        box0 = Vec2(std::min(box0.x, w.x), std::min(box0.y, w.y));
        box1 = Vec2(std::max(box1.x, w.x), std::max(box1.y, w.y));
    }
    const Box box{box0 - Vec2(0.06f, 0.06f), box1 + Vec2(0.06f, 0.06f)};
    p.fill([&](Vec2 q) { return std::min(body(q), wood(q)) - kLine; }, kInk, box);
    p.shade(
        wood, [&](Vec2 q) { return mixed(kWood, kWoodDark, 0.5f + 0.5f * local(q).x / half); },
        box);
    p.fill([&](Vec2 q) { return std::max(wood(q), tip - 0.13f - local(q).y); },
           darker(colour, 0.9f), box);
    p.shade([&](Vec2 q) { return std::min(body(q), scallops(q)); },
            [&](Vec2 q) { return cylinder(colour, local(q).x / half); }, box);
}

SpriteAtlas::Image unlockPencils() {
    Painter p = unlockCard();
    // All five pencils fan out from one point on the card's bottom edge, at 30, 15, 0, -15 and -30
    // degrees; positive ones lean left. The upright one ends at -1 + 1.58 = 0.58.
    const Vec2 pivot(0.0f, -1.0f);
    const Color colours[] = {kRed, kOrange, kYellow, kGreen, kBlue};
    for (int i = 0; i < 5; ++i) {
        roundPencil(p, pivot, 30.0f - 15.0f * i, colours[i]);
    }
    // A ribbon with a bow ties the fan at the bottom, over the pencils' ends.
    constexpr float band = 0.53f;
    const Vec2 knot = pivot + Vec2(0.0f, band + 0.02f);
    const Box box = around(pivot + Vec2(0.0f, 0.45f), {0.62f, 0.3f});
    // Sweeping 86 degrees from 47 centres the band on straight up. It covers 0.46 to 0.6 from the
    // pivot, and the pencils start at 0.46, so their ends are hidden.
    auto ribbon = [&](Vec2 q) { return arc(q, pivot, band, 47.0f, 86.0f, 0.07f); };
    const Frame tilt({}, 18.0f);
    // The point is mirrored about the knot and then tilted, so one ellipse gives two loops, both
    // rising outwards by 18 degrees.
    auto loops = [&](Vec2 q) {
        Vec2 m(std::fabs(q.x - knot.x), q.y - knot.y);
        return ellipse(tilt.local(m), {0.12f, 0.0f}, {0.12f, 0.07f});
    };
    auto tails = [&](Vec2 q) {
        Vec2 m(std::fabs(q.x - knot.x), q.y - knot.y);
        return polygon(m, {{0.0f, 0.0f}, {0.1f, -0.17f}, {0.05f, -0.15f}, {0.02f, -0.19f}}) - 0.01f;
    };
    auto knotShape = [&](Vec2 q) { return roundBox(q, knot, {0.05f, 0.05f}, 0.03f); };
    const Color ribbonColour = kPurple;
    p.fill([&](Vec2 q) { return ribbon(q) - kLine; }, kInk, box);
    p.fill(ribbon, ribbonColour, box);
    p.fill([&](Vec2 q) { return arc(q, pivot, band + 0.035f, 55.0f, 70.0f, 0.012f); },
           Color(1, 1, 1, 0.45f), box);
    p.fill([&](Vec2 q) { return std::min(loops(q), tails(q)) - kLine; }, kInk, box);
    p.fill(tails, darker(ribbonColour, 0.8f), box);
    p.fill(loops, lighter(ribbonColour, 0.15f), box);
    p.fill(
        [&](Vec2 q) {
            return ellipse(Vec2(std::fabs(q.x - knot.x), q.y - knot.y), {0.11f, 0.0f},
                           {0.05f, 0.025f});
        },
        darker(ribbonColour, 0.7f), box);
    // The knot goes last, with its own ink, to cover the place where the loops and tails meet.
    p.fill([&](Vec2 q) { return knotShape(q) - kLine; }, kInk, box);
    p.fill(knotShape, ribbonColour, box);
    return p.finish();
}

// A ring lying flat, seen from a little above: a tube of radius `tube` swept round an ellipse.
struct Torus {
    Vec2 centre;
    float radius;  // of the tube's middle line, across
    float tube;
    Color colour;
    static constexpr float kTilt = 0.46f;  // how round the ellipse looks from up here

    // Angles 0 to pi give the upper half of the flattened ellipse, which is the side away from the
    // viewer; pi to 2 pi give the near side.
    Vec2 along(float t) const {
        return centre + Vec2(std::cos(t) * radius, std::sin(t) * radius * kTilt);
    }
    // The tube's middle nearest to q on one half: the far one (t from 0 to pi) or the near one.
    // The shading asks again for the point the shape just measured, so the last answer is kept.
    float nearest(Vec2 q, bool farHalf) const {
        // Equality is exact on purpose: paint passes the very same point to the shape and then to
        // the colour. A different point or half is simply worked out afresh.
        if (q == lastQ_ && farHalf == lastFar_) {
            return lastT_;
        }
        constexpr float pi = std::numbers::pi_v<float>;
        constexpr int kSamples = 12;
        struct Table {
            float c[kSamples + 1], s[kSamples + 1];
        };
        // Thirteen points, 15 degrees apart, over half a turn. They do not depend on the ring, so
        // one table serves every Torus, and a function-local static is filled only once.
        static const Table table = [] {
            Table t;
            for (int i = 0; i <= kSamples; ++i) {
                t.c[i] = std::cos(pi * i / kSamples);
                t.s[i] = std::sin(pi * i / kSamples);
            }
            return t;
        }();
        // Adding pi to an angle negates its sine and cosine, so flip lets the near half use the
        // same table. The answer must still be an angle between from and to.
        const float from = farHalf ? 0.0f : pi, to = from + pi, flip = farHalf ? 1.0f : -1.0f;
        const float a = radius, b = radius * kTilt;
        const Vec2 w0 = q - centre;
        float best = from, bestD = 1e9f;
        // A coarse search first: Newton steps only find the nearest minimum, so they have to start
        // close to the right one.
        for (int i = 0; i <= kSamples; ++i) {
            Vec2 d = w0 - Vec2(flip * table.c[i] * a, flip * table.s[i] * b);
            if (engine::dot(d, d) < bestD) {
                bestD = engine::dot(d, d);
                best = from + pi * i / kSamples;
            }
        }
        for (int i = 0; i < 2; ++i) {  // Newton steps on (q - e) . e' = 0
            float c = std::cos(best), s = std::sin(best);
            Vec2 e(a * c, b * s), de(-a * s, b * c);
            Vec2 w = q - centre - e;
            // g is 0 where the line from the ellipse to q is perpendicular to the curve. dg is its
            // derivative, using that the ellipse's second derivative is -e; it is negative at a
            // nearest point, which the test below checks.
            float g = engine::dot(w, de), dg = -engine::dot(de, de) - engine::dot(w, e);
            if (dg > -1e-6f) {
                break;  // not a minimum there: keep the sample
            }
            // Kept on its own half, so each half stops at the sides of the ring and cannot claim
            // points of the other.
            best = std::clamp(best - g / dg, from, to);
        }
        lastQ_ = q;
        lastFar_ = farHalf;
        lastT_ = best;
        return best;
    }
    float distance(Vec2 q, bool farHalf) const {
        return engine::length(q - along(nearest(q, farHalf))) - tube;
    }
    // A plastic sheen, lit from the upper left.
    Color lit(Vec2 q, bool farHalf) const {
        // n is the offset from the tube's middle line in tube radii, which is also the sideways
        // part of the surface normal; nz completes it to unit length. At the middle line nz is 1,
        // and at the rim 0. The min guards the root for soft-edge points just outside the tube.
        Vec2 n = (q - along(nearest(q, farHalf))) / tube;
        float nz = std::sqrt(1.0f - std::min(engine::dot(n, n), 1.0f));
        constexpr float lx = -0.42f, ly = 0.6f, lz = 0.68f;
        float diffuse = std::max(0.0f, n.x * lx + n.y * ly + nz * lz);
        // The half vector between the light and the eye, (l + z) / |l + z|.
        constexpr float hn = 0.5475f;  // 1 / |(lx, ly, lz + 1)|
        float shine =
            std::pow(std::max(0.0f, (n.x * lx + n.y * ly + nz * (lz + 1.0f)) * hn), 28.0f);
        Color c = lighter(darker(colour, 0.45f + 0.65f * diffuse), std::min(1.0f, 0.75f * shine));
        c.a = 1.0f;
        return c;
    }
    // The spare 0.05 has to exceed kLine, since the ring's ink is painted within this box too.
    Box bounds() const {
        Vec2 half(radius + tube + 0.05f, radius * kTilt + tube + 0.05f);
        return around(centre, half);
    }

    // The memory of nearest, mutable because the measuring methods are const. The start value
    // matches no point of a picture, so the first call always computes. A Torus must not be shared
    // between threads; unlockRings keeps its rings local.
    mutable Vec2 lastQ_{1e9f, 1e9f};
    mutable bool lastFar_ = false;
    mutable float lastT_ = 0.0f;
};

// Stacking rings on a wooden peg, biggest at the bottom.
SpriteAtlas::Image unlockRings() {
    Painter p = unlockCard();
    const Vec2 stand(0.0f, -0.6f), top(0.76f, 0.22f);
    const Box standBox = around(stand - Vec2(0.0f, 0.05f), top + Vec2(0.06f, 0.12f));
    // Two equal ellipses 0.1 apart with a box between them form the thick disc. Its lit top is
    // painted over it separately; `top` holds that ellipse's two radii, not a position.
    auto plinth = [&](Vec2 q) {
        return std::min(std::min(ellipse(q, stand, top), ellipse(q, stand - Vec2(0.0f, 0.1f), top)),
                        roundBox(q, stand - Vec2(0.0f, 0.05f), {top.x, 0.05f}, 0.0f));
    };
    p.fill([&](Vec2 q) { return plinth(q) - kLine; }, kInk, standBox);
    p.shade(
        plinth, [&](Vec2 q) { return cylinder(kWoodDark, q.x / top.x); }, standBox);
    p.fill([&](Vec2 q) { return ellipse(q, stand, top); }, kWood, standBox);
    constexpr float pegR = 0.065f, pegTop = 0.58f;
    const Box pegBox = around({0.0f, (stand.y + pegTop) * 0.5f},
                              {pegR + 0.05f, (pegTop - stand.y) * 0.5f + 0.12f});
    auto peg = [&](Vec2 q) { return capsule(q, stand, {0.0f, pegTop}, pegR); };
    auto pegColour = [](Vec2 q) { return cylinder(kWood, q.x / pegR); };
    p.fill([&](Vec2 q) { return peg(q) - kLine; }, kInk, pegBox);
    p.shade(peg, pegColour, pegBox);
    // Listed from the bottom up, because each ring is painted over the ones before it and a higher
    // ring covers the back of the one below.
    const Torus rings[] = {
        {{0.0f, -0.48f}, 0.56f, 0.125f, kRed},
        {{0.0f, -0.255f}, 0.47f, 0.12f, kOrange},
        {{0.0f, -0.04f}, 0.39f, 0.115f, kYellow},
        {{0.0f, 0.165f}, 0.31f, 0.11f, kGreen},
    };
    for (const Torus& r : rings) {
        const Box box = r.bounds();
        auto whole = [&](Vec2 q) { return std::min(r.distance(q, true), r.distance(q, false)); };
        p.fill([&](Vec2 q) { return whole(q) - kLine; }, kInk, box);
        p.shade([&](Vec2 q) { return r.distance(q, true); }, [&](Vec2 q) { return r.lit(q, true); },
                box);
        // The peg passes in front of the ring's far half and behind its near half.
        // Below the near half's middle line it would only show through gaps it has no business in.
        const float b = r.radius * Torus::kTilt;
        // The visible stretch of peg, from the near middle line to the far half's upper edge. For
        // the red ring b is about 0.258, so it runs from -0.738 to -0.097.
        auto pegPart = [&](Vec2 q) {
            return std::max(peg(q), std::max(r.centre.y - b - q.y, q.y - r.centre.y - b - r.tube));
        };
        p.fill([&](Vec2 q) { return pegPart(q) - kLine; }, kInk, box);
        p.shade(pegPart, pegColour, box);
        // Outlined only over the peg: where the halves meet at the sides there is no edge.
        p.fill(
            [&](Vec2 q) {
                // The second term limits this ink to 0.08 beyond the peg on either side, so the
                // ring's front stands out against the wood and no line crosses its sides.
                return std::max(r.distance(q, false) - kLine, std::fabs(q.x) - pegR - 0.08f);
            },
            kInk, box);
        p.shade([&](Vec2 q) { return r.distance(q, false); },
                [&](Vec2 q) { return r.lit(q, false); }, box);
    }
    auto knob = [](Vec2 q) { return circle(q, {0.0f, 0.62f}, 0.12f); };
    const Box knobBox = around({0.0f, 0.62f}, {0.2f, 0.2f});
    p.fill([&](Vec2 q) { return knob(q) - kLine; }, kInk, knobBox);
    p.shade(
        knob,
        [](Vec2 q) {
            float t = engine::length(q - Vec2(-0.04f, 0.66f)) / 0.16f;
            return mixed(lighter(kBlue, 0.6f), darker(kBlue, 0.75f), std::min(1.0f, t));
        },
        knobBox);
    return p.finish();
}

// A crown cap seen from above: crimped skirt, flat top, a star or a ring pressed in.
void crownCap(Painter& p, Vec2 c, float r, Color colour, bool star) {
    // Must stay a whole number: the shading uses cos(kFlutes * a), and only then do both sides
    // meet at plus and minus pi, where atan2 jumps.
    constexpr int kFlutes = 21;
    const Box box = around(c, {r + 0.1f, r + 0.1f});
    auto skirt = [=](Vec2 q) {
        Vec2 d = q - c;
        // The absolute cosine at half the frequency gives kFlutes bumps per turn. The edge moves
        // between r - 0.02 in the folds and r + 0.01 on the crests.
        float a = std::atan2(d.y, d.x);
        // Rounded flutes with tight folds between them.
        return engine::length(d) - (r - 0.02f + 0.03f * std::fabs(std::cos(kFlutes * 0.5f * a)));
    };
    // Adding the offset to q moves the shape the other way, so this shadow falls 0.02 to the right
    // and 0.04 down.
    p.fill([&](Vec2 q) { return skirt(q + Vec2(-0.02f, 0.04f)); }, kInk.withAlpha(0.25f), box);
    p.fill([&](Vec2 q) { return skirt(q) - kLine; }, kInk, box);
    p.shade(
        skirt,
        [&](Vec2 q) {
            Vec2 d = q - c;
            float a = std::atan2(d.y, d.x);
            float ridge = 0.86f + 0.14f * std::cos(kFlutes * a + 0.8f);
            float side = 0.85f + 0.15f * std::cos(a - 2.2f);  // the upper left catches the light
            return darker(colour, ridge * side);
        },
        box);
    // This darker disc is covered up to 0.74 r by the next one, which leaves a narrow ring that
    // reads as the edge of the flat top.
    p.fill([&](Vec2 q) { return circle(q, c, r * 0.8f); }, darker(colour, 0.62f), box);
    p.shade([&](Vec2 q) { return circle(q, c, r * 0.74f); },
            [&](Vec2 q) {
                float t = engine::length(q - c + Vec2(r * 0.3f, -r * 0.3f)) / (r * 1.1f);
                return mixed(lighter(colour, 0.3f), colour, std::min(1.0f, t));
            },
            box);
    if (star) {
        const auto corners = starCorners(c - Vec2(0.0f, 0.02f * r), 0.42f * r, 0.18f * r);
        p.fill([&](Vec2 q) { return starShape(q, corners) - 0.01f; }, Color(1, 1, 1, 0.95f), box);
    } else {
        p.fill([&](Vec2 q) { return std::fabs(circle(q, c, r * 0.36f)) - 0.028f; },
               Color(1, 1, 1, 0.92f), box);
    }
    p.fill([&](Vec2 q) { return arc(q, c, r * 0.56f, 105.0f, 55.0f, 0.018f); },
           Color(1, 1, 1, 0.7f), box);
}

SpriteAtlas::Image unlockBottles() {
    Painter p = unlockCard();
    // Rows of three, two and one. A rise of 0.866 steps, about the square root of 3 over 2, puts
    // each cap one step from the two beneath it. Skirts reach 0.28, so at 0.57 apart they leave a
    // gap of 0.01, less than the ink on both sides.
    constexpr float r = 0.27f, step = 0.57f, rise = step * 0.866f;
    struct Cap {
        Vec2 at;
        Color colour;
        bool star;
    };
    const Cap caps[] = {
        {{-step, -0.48f}, kRed, false},
        {{0.0f, -0.48f}, kBlue, true},
        {{step, -0.48f}, kGreen, false},
        {{-step * 0.5f, -0.48f + rise}, kYellow, true},
        {{step * 0.5f, -0.48f + rise}, kPurple, false},
        {{0.0f, -0.48f + 2 * rise}, kOrange, true},
    };
    for (const Cap& c : caps) {
        crownCap(p, c.at, r, c.colour, c.star);
    }
    return p.finish();
}

// A light bulb glowing between a brass screw and a steel nail.
SpriteAtlas::Image unlockHardware() {
    Painter p = unlockCard();
    const Vec2 globe(0.0f, 0.24f);
    // Rays.
    for (float a = 30.0f; a <= 150.0f; a += 30.0f) {
        // Five rays, from 30 to 150 degrees. They start 0.48 from the globe's centre, beyond its
        // radius of 0.36 and the ink, so they stay detached from the glass.
        Vec2 dir(std::cos(a * kDegrees), std::sin(a * kDegrees));
        p.fill([&](Vec2 q) { return capsule(q, globe + dir * 0.48f, globe + dir * 0.6f, 0.032f); },
               kOrange);
    }
    auto glass = [&](Vec2 q) {
        // The wide seam of 0.16 lets the globe flow into the neck; a plain union would leave a
        // sharp corner there.
        return blend(circle(q, globe, 0.36f), roundBox(q, {0.0f, -0.1f}, {0.15f, 0.14f}, 0.04f),
                     0.16f);
    };
    p.fill([&](Vec2 q) { return glass(q) - kLine; }, kInk);
    p.shade(glass, [&](Vec2 q) {
        float t = engine::length(q - globe - Vec2(0.05f, 0.0f)) / 0.42f;
        return mixed(rgb(255, 252, 214), rgb(255, 214, 90), std::min(1.0f, t));
    });
    // The filament on its two wires.
    const Color wire = rgb(150, 120, 90);
    p.fill(
        [&](Vec2 q) {
            return std::min(
                polyline(q, {{-0.07f, -0.16f}, {-0.06f, 0.02f}, {-0.13f, 0.2f}}, 0.013f),
                polyline(q, {{0.07f, -0.16f}, {0.06f, 0.02f}, {0.13f, 0.2f}}, 0.013f));
        },
        wire);
    p.fill(
        [&](Vec2 q) {
            return polyline(q,
                            {{-0.13f, 0.2f},
                             {-0.09f, 0.28f},
                             {-0.045f, 0.2f},
                             {0.0f, 0.28f},
                             {0.045f, 0.2f},
                             {0.09f, 0.28f},
                             {0.13f, 0.2f}},
                            0.02f);
        },
        rgb(255, 130, 20));
    p.fill([&](Vec2 q) { return arc(q, globe, 0.27f, 112.0f, 52.0f, 0.035f); },
           Color(1, 1, 1, 0.85f));
    // The screw base.
    auto cap = [](Vec2 q) { return roundBox(q, {0.0f, -0.36f}, {0.16f, 0.15f}, 0.03f); };
    auto contact = [](Vec2 q) { return roundBox(q, {0.0f, -0.53f}, {0.075f, 0.06f}, 0.05f); };
    // One outline for both metal parts, painted over the lower end of the glass. The contact
    // follows before the cap, so the cap covers where they overlap.
    p.fill([&](Vec2 q) { return std::min(cap(q), contact(q)) - kLine; }, kInk);
    p.shade(contact, [](Vec2 q) { return cylinder(rgb(90, 90, 100), q.x / 0.075f); });
    p.shade(cap, [](Vec2 q) { return cylinder(rgb(196, 202, 214), q.x / 0.16f); });
    // Slanted threads, clipped to the cap by the max so that their round ends do not stick out
    // over the sides.
    for (float y : {-0.3f, -0.39f}) {
        p.fill(
            [&](Vec2 q) {
                return std::max(capsule(q, {-0.16f, y - 0.025f}, {0.16f, y + 0.025f}, 0.016f),
                                cap(q));
            },
            kInk.withAlpha(0.55f));
    }

    // The screw, leaning in from the left.
    const Vec2 screwAt(-0.66f, -0.2f);
    // Negative leans clockwise, which tips the head towards the bulb in the middle; the nail
    // mirrors this with +10. The parts are described upright and tested through sl.
    constexpr float screwTilt = -10.0f;
    const Frame screwFrame(screwAt, screwTilt);
    auto sl = [&](Vec2 q) { return screwFrame.local(q); };
    const Box screwBox = around(screwAt, {0.35f, 0.6f});
    auto screwHead = [&](Vec2 q) {
        // An oval top joined with a short block, with the driver's slot cut out from above.
        Vec2 v = sl(q);
        return cut(std::min(ellipse(v, {0.0f, 0.46f}, {0.17f, 0.09f}),
                            roundBox(v, {0.0f, 0.42f}, {0.17f, 0.04f}, 0.01f)),
                   roundBox(v, {0.0f, 0.56f}, {0.028f, 0.08f}, 0.01f));
    };
    auto screwShank = [&](Vec2 q) {
        Vec2 v = sl(q);
        float d = roundBox(v, {0.0f, 0.06f}, {0.055f, 0.34f}, 0.01f);
        d = std::min(d, polygon(v, {{-0.055f, -0.26f}, {0.055f, -0.26f}, {0.0f, -0.44f}}) - 0.006f);
        // Seven slanted threads, from 0.3 down to -0.24, wider than the shank so that they show in
        // the outline. The shading loop further on repeats the same start, limit and step, and
        // these must match.
        for (float y = 0.3f; y > -0.3f; y -= 0.09f) {
            d = std::min(d, capsule(v, {-0.082f, y - 0.028f}, {0.082f, y + 0.028f}, 0.018f));
        }
        return d;
    };
    const Color brass = rgb(236, 184, 60);
    p.fill([&](Vec2 q) { return std::min(screwHead(q), screwShank(q)) - kLine; }, kInk, screwBox);
    p.shade(
        screwShank, [&](Vec2 q) { return cylinder(brass, sl(q).x / 0.08f); }, screwBox);
    // The offset of 0.045 is half the spacing of the threads, so each dark line falls in the
    // groove between two of them.
    for (float y = 0.3f; y > -0.3f; y -= 0.09f) {
        p.fill(
            [&](Vec2 q) {
                return capsule(sl(q), {-0.08f, y - 0.028f + 0.045f}, {0.08f, y + 0.028f + 0.045f},
                               0.006f);
            },
            kInk.withAlpha(0.35f), screwBox);
    }
    // The head follows the shank with an outline of its own, which draws the edge between the two.
    p.fill([&](Vec2 q) { return screwHead(q) - kLine * 0.5f; }, kInk, screwBox);
    p.shade(
        screwHead, [&](Vec2 q) { return cylinder(brass, sl(q).x / 0.17f); }, screwBox);

    // The nail, leaning in from the right.
    const Vec2 nailAt(0.66f, -0.2f);
    constexpr float nailTilt = 10.0f;
    const Frame nailFrame(nailAt, nailTilt);
    auto nl = [&](Vec2 q) { return nailFrame.local(q); };
    const Box nailBox = around(nailAt, {0.35f, 0.6f});
    auto nailHead = [&](Vec2 q) { return roundBox(nl(q), {0.0f, 0.46f}, {0.15f, 0.04f}, 0.025f); };
    auto nailShank = [&](Vec2 q) {
        // The point starts at -0.3 while the shank's block reaches down to -0.32, so the two
        // overlap without a seam.
        Vec2 v = nl(q);
        return std::min(roundBox(v, {0.0f, 0.06f}, {0.042f, 0.38f}, 0.005f),
                        polygon(v, {{-0.042f, -0.3f}, {0.042f, -0.3f}, {0.0f, -0.46f}}) - 0.004f);
    };
    const Color steel = rgb(176, 186, 204);
    p.fill([&](Vec2 q) { return std::min(nailHead(q), nailShank(q)) - kLine; }, kInk, nailBox);
    p.shade(
        nailShank, [&](Vec2 q) { return cylinder(steel, nl(q).x / 0.042f); }, nailBox);
    for (float y : {0.36f, 0.32f, 0.28f}) {
        p.fill(
            [&](Vec2 q) {
                return capsule(nl(q), {-0.042f, y}, {0.042f, y}, 0.006f);
            },
            kInk.withAlpha(0.4f), nailBox);
    }
    p.shade(
        nailHead, [&](Vec2 q) { return cylinder(steel, nl(q).x / 0.15f); }, nailBox);
    return p.finish();
}

}  // namespace

// Reading outside the picture or asking for a channel other than 0 to 3 gives 0, the same as a
// transparent pixel. In painted sprites row 0 is the bottom.
uint8_t SpriteAtlas::Image::at(int x, int y, int channel) const {
    if (x < 0 || y < 0 || x >= width || y >= height || channel < 0 || channel > 3) {
        return 0;
    }
    return pixels[(static_cast<size_t>(y) * width + x) * 4 + channel];
}

// If a texture is still held this makes a GL call, so the context has to be current at that
// moment; release earlier when it will not be.
SpriteAtlas::~SpriteAtlas() {
    release();
}

// The name is copied into names_ before it is moved into the map. Names should be distinct: a
// repeated one replaces the image but is listed twice.
void SpriteAtlas::add(std::string name, Image image) {
    names_.push_back(name);
    Entry& e = entries_[std::move(name)];
    e.image = std::move(image);
}

// Makes no GL calls, so pictures, sizes and regions are available without a window. A second call
// returns at once, which lets upload call it every time.
void SpriteAtlas::build() {
    if (built_) {
        return;
    }
    built_ = true;
    using Picture = Image (*)();
    // In the order of engine::kUnlockPictures.
    constexpr Picture unlocks[] = {unlockShapes, unlockHexPencils, unlockCups,    unlockPencils,
                                   unlockRings,  unlockBottles,    unlockHardware};
    // Catches a missing or extra painter at compile time. It compares only the counts, so a wrong
    // order would still build and give pictures the wrong names.
    static_assert(std::size(unlocks) == engine::kUnlockPictures.size());
    // The slowest sprites by far, and independent: painted on their own threads meanwhile (or
    // when asked, should no thread be had).
    std::vector<std::future<Image>> painted;
    // The library may choose to defer a task, which then runs inside get below. The painters share
    // only the card, whose initialisation is synchronised, and otherwise work on their own
    // canvases.
    for (Picture paint : unlocks) {
        painted.push_back(std::async(std::launch::async | std::launch::deferred, paint));
    }
    add("star", star());
    add("diamond", diamond());
    add("hand", hand());
    add("gear", gear());
    add("soundOn", soundOn());
    add("soundOff", soundOff());
    add("vibrationOn", vibrationOn());
    add("vibrationOff", vibrationOff());
    add("home", home());
    add("restart", restart());
    add("play", play());
    add("lock", lock());
    add("adBadge", adBadge());
    add("emojiHappy", emoji(Face::Happy));
    add("emojiSad", emoji(Face::Sad));
    add("emojiCool", emoji(Face::Cool));
    add("emojiWow", emoji(Face::Wow));
    add("barFill", rounded(96, 64, 30.0f, 32.0f));
    add("panel", rounded(128, 128, 36.0f, 44.0f));
    add("button", button());
    add("circle", disc());
    add("ring", ring());
    add(kWhite, white());
    add("check", check());
    add("cross", cross());
    add("arrow", arrow());
    // Collected on this thread, so entries_ is changed by one thread only. get waits for its
    // picture and passes on an exception thrown while painting it.
    for (size_t i = 0; i < painted.size(); ++i) {
        add(engine::kUnlockPictures[i], painted[i].get());
    }
    // Last, since the layout depends on every sprite's size; a sprite added later would have no
    // place in the atlas.
    pack();
}

// Shelves, tallest sprites first.
void SpriteAtlas::pack() {
    // Pointers into entries_ are sorted instead of the entries themselves; nothing is added or
    // removed while they are in use.
    std::vector<Entry*> order;
    for (auto& [name, e] : entries_) {
        order.push_back(&e);
    }
    // Stable, so sprites of equal height keep the order in which entries_ lists them.
    std::stable_sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) {
        return a->image.height > b->image.height;
    });
    int x = 0, y = 0, shelf = 0;
    for (Entry* e : order) {
        int w = e->image.width + 2 * kGutter, h = e->image.height + 2 * kGutter;
        // The four first pictures, 248 wide with gutters, fill 992, and a fifth would reach 1240,
        // so it opens a shelf at y = 248. The sort makes the first sprite of a shelf its tallest.
        // A sprite must be at most 1016 wide, or it would not fit even on an empty shelf.
        if (x + w > kAtlasWidth) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        // The stored position is the picture's own corner, and the gutter lies outside it. compose
        // counts on this when it writes from -kGutter.
        e->x = x + kGutter;
        e->y = y + kGutter;
        x += w;
        shelf = std::max(shelf, h);
    }
    atlasW_ = kAtlasWidth;
    // Rounded up to a multiple of 4 so that the height halves evenly for both mip levels: 501
    // becomes 504, while 500 stays.
    atlasH_ = (y + shelf + 3) / 4 * 4;
    for (auto& [name, e] : entries_) {
        // Position and size as fractions of the atlas, without the gutter. These need the final
        // height, hence the second pass.
        e.region = {static_cast<float>(e.x) / atlasW_, static_cast<float>(e.y) / atlasH_,
                    static_cast<float>(e.image.width) / atlasW_,
                    static_cast<float>(e.image.height) / atlasH_};
    }
    // at throws when there is no kWhite sprite, so build has to add it before packing.
    const Entry& w = entries_.at(kWhite);
    // A region of no size in the middle of the white sprite: every corner drawn with it reads the
    // same white texel, far from any edge that filtering could mix in.
    whiteSpot_ = {(w.x + w.image.width * 0.5f) / atlasW_, (w.y + w.image.height * 0.5f) / atlasH_,
                  0.0f, 0.0f};
}

// Works from the positions pack has set, so it must run after it. Pixels no sprite or gutter
// covers stay transparent.
std::vector<uint8_t> SpriteAtlas::compose() const {
    std::vector<uint8_t> out(static_cast<size_t>(atlasW_) * atlasH_ * 4, 0);
    for (const auto& [name, e] : entries_) {
        const Image& img = e.image;
        for (int y = -kGutter; y < img.height + kGutter; ++y) {
            // Clamping makes the rows and columns of the gutter repeat the nearest edge pixel: for
            // y from -4 to -1 the source is row 0. An image must be at least 1 x 1 for this.
            int sy = std::clamp(y, 0, img.height - 1);
            for (int x = -kGutter; x < img.width + kGutter; ++x) {
                int sx = std::clamp(x, 0, img.width - 1);
                const uint8_t* src = &img.pixels[(static_cast<size_t>(sy) * img.width + sx) * 4];
                uint8_t* dst = &out[(static_cast<size_t>(e.y + y) * atlasW_ + e.x + x) * 4];
                std::copy(src, src + 4, dst);
            }
        }
    }
    return out;
}

// Needs a current GL context. Does nothing further once a texture exists; after a failure or
// release it can be called again, and the pictures are not painted a second time.
bool SpriteAtlas::upload() {
    build();
    if (texture_) {
        return true;
    }
    std::vector<uint8_t> pixels = compose();
    // GL keeps earlier errors until they are read. They are emptied here so that the check after
    // the upload reports only what the upload caused.
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenTextures(1, &texture_);
    uploadRgbaTexture(texture_, atlasW_, atlasH_, pixels.data(), GL_LINEAR, kMipLevels);
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        engine::Log::error("The sprite atlas ({}x{}) cannot be made a texture: GL error 0x{:x}",
                           atlasW_, atlasH_, static_cast<unsigned>(err));
        // Deletes the unusable texture and resets texture_ to 0, so that a later call does not
        // take it for a finished one.
        release();
        return false;
    }
    engine::Log::info("Sprite atlas: {} sprites in {}x{}", entries_.size(), atlasW_, atlasH_);
    return true;
}

// Only the texture goes; images and layout stay, so regions keep their values. Calling it twice is
// harmless because the handle is zeroed.
void SpriteAtlas::release() {
    if (texture_) {
        glDeleteTextures(1, &texture_);
        texture_ = 0;
    }
}

// Gives the engine each sprite's size and nine-slice border in pixels, not its place in the atlas.
// Before build there are no entries and nothing is registered.
void SpriteAtlas::registerSprites(engine::SpriteRegistry& registry) const {
    for (const auto& [name, e] : entries_) {
        engine::SpriteInfo info;
        info.size = Vec2(static_cast<float>(e.image.width), static_cast<float>(e.image.height));
        info.border = e.image.border;
        registry.add(name, info);
    }
}

// Returns nullptr for an unknown name. The pointer leads into the atlas's own entry, so it must
// not be used after the atlas is gone.
const SpriteAtlas::Image* SpriteAtlas::image(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second.image;
}

// For an unknown name `out` is left as it was, so the result has to be checked before using it.
bool SpriteAtlas::region(std::string_view name, Region& out) const {
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        return false;
    }
    out = it->second.region;
    return true;
}

}  // namespace backend
