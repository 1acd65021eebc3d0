#include "backend/sdl/SpriteAtlas.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/ui/SpriteRegistry.h"

namespace backend {

using engine::Color;
using engine::Vec2;

namespace {

// Transparent pixels around each sprite, filled by stretching its edge outwards, so linear
// filtering and the first mip levels never pull in a neighbour.
constexpr int kGutter = 4;
constexpr int kAtlasWidth = 1024;
constexpr int kMipLevels = 2;  // the gutter covers levels 0..2

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

// --- Signed distances, in the painter's units (half the shorter side is 1); negative inside.

float circle(Vec2 p, Vec2 c, float r) {
    return engine::length(p - c) - r;
}

float roundBox(Vec2 p, Vec2 c, Vec2 half, float r) {
    Vec2 d = p - c;
    Vec2 q(std::fabs(d.x) - half.x + r, std::fabs(d.y) - half.y + r);
    Vec2 outside(std::max(q.x, 0.0f), std::max(q.y, 0.0f));
    return engine::length(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float capsule(Vec2 p, Vec2 a, Vec2 b, float r) {
    Vec2 pa = p - a, ba = b - a;
    float h = std::clamp(engine::dot(pa, ba) / engine::dot(ba, ba), 0.0f, 1.0f);
    return engine::length(pa - ba * h) - r;
}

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
    const Vec2* v = pts.begin();
    const size_t n = pts.size();
    float d = engine::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        Vec2 e = v[j] - v[i];
        Vec2 w = p - v[i];
        Vec2 b = w - e * std::clamp(engine::dot(w, e) / engine::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, engine::dot(b, b));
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
    Vec2 d = p - c;
    float a = std::atan2(d.y, d.x) / kDegrees - from;
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) {
        a += 360.0f;
    }
    if (a <= sweep) {
        return std::fabs(engine::length(d) - r) - halfWidth;
    }
    Vec2 e0 = c + Vec2(std::cos(from * kDegrees), std::sin(from * kDegrees)) * r;
    Vec2 e1 =
        c + Vec2(std::cos((from + sweep) * kDegrees), std::sin((from + sweep) * kDegrees)) * r;
    return std::min(engine::length(p - e0), engine::length(p - e1)) - halfWidth;
}

Vec2 rotate(Vec2 p, float degrees) {
    float c = std::cos(degrees * kDegrees), s = std::sin(degrees * kDegrees);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

float cut(float shape, float hole) {
    return std::max(shape, -hole);
}

Color grey(float v, float a = 1.0f) {
    return {v, v, v, a};
}
Color rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

// Paints layers of signed-distance shapes with one-pixel anti-aliased edges, compositing in
// premultiplied alpha.
class Painter {
  public:
    Painter(int w, int h) : w_(w), h_(h), unit_(std::min(w, h) * 0.5f), px_(w * h * 4, 0.0f) {}

    // Half the width over half the height: the x extent in painter units.
    float aspect() const { return static_cast<float>(w_) / static_cast<float>(h_); }

    template <typename F>
    void fill(F&& sdf, Color c) {
        paint(sdf, [&](float* dst, float cov) {
            float a = c.a * cov;
            float keep = 1.0f - a;
            dst[0] = c.r * a + dst[0] * keep;
            dst[1] = c.g * a + dst[1] * keep;
            dst[2] = c.b * a + dst[2] * keep;
            dst[3] = a + dst[3] * keep;
        });
    }
    // The shape in `outline`, its inside (shrunk by `width`) in `inner`.
    template <typename F>
    void outlined(F&& sdf, Color inner, Color outline, float width) {
        fill(sdf, outline);
        fill([&](Vec2 p) { return sdf(p) + width; }, inner);
    }
    // Clears what lies under the shape.
    template <typename F>
    void erase(F&& sdf) {
        paint(sdf, [](float* dst, float cov) {
            for (int k = 0; k < 4; ++k) {
                dst[k] *= 1.0f - cov;
            }
        });
    }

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
    template <typename F, typename Op>
    void paint(F& sdf, Op op) {
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                Vec2 p((x + 0.5f - w_ * 0.5f) / unit_, (y + 0.5f - h_ * 0.5f) / unit_);
                float cov = std::clamp(0.5f - sdf(p) * unit_, 0.0f, 1.0f);
                if (cov > 0.0f) {
                    op(&px_[(static_cast<size_t>(y) * w_ + x) * 4], cov);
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
            float d = circle(q, {}, 0.62f);
            for (int i = 0; i < 8; ++i) {
                Vec2 r = rotate(q, -45.0f * i);
                d = std::min(d, roundBox(r, {0.0f, 0.74f}, {0.15f, 0.2f}, 0.05f));
            }
            return cut(d, circle(q, {}, 0.27f));
        },
        Color::white());
    return p.finish();
}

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
    p.fill([&](Vec2 q) { return cut(phone(q), capsule(q, a, b, 0.15f)); }, Color::white());
    p.fill([&](Vec2 q) { return capsule(q, a, b, 0.07f); }, Color::white());
    return p.finish();
}

SpriteAtlas::Image home() {
    Painter p(kIcon, kIcon);
    p.fill(
        [](Vec2 q) {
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
    constexpr float r = 0.6f, from = 120.0f;
    p.fill([&](Vec2 q) { return arc(q, {}, r, from, 290.0f, 0.11f); }, Color::white());
    // Arrowhead at the start of the sweep, pointing on clockwise.
    Vec2 radial(std::cos(from * kDegrees), std::sin(from * kDegrees));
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
    auto eyes = [](float r, float y) {
        return [=](Vec2 q) { return circle(Vec2(std::fabs(q.x), q.y), {0.32f, y}, r); };
    };
    switch (face) {
        case Face::Happy:
            p.fill(eyes(0.1f, 0.26f), ink);
            p.fill([](Vec2 q) { return arc(q, {0.0f, 0.05f}, 0.5f, 205.0f, 130.0f, 0.06f); }, ink);
            break;
        case Face::Sad:
            p.fill(eyes(0.1f, 0.22f), ink);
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
    p.fill([](Vec2 q) { return std::fabs(circle(q, {}, 0.8f)) - 0.14f; }, Color::white());
    return p.finish();
}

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

}  // namespace

uint8_t SpriteAtlas::Image::at(int x, int y, int channel) const {
    if (x < 0 || y < 0 || x >= width || y >= height || channel < 0 || channel > 3) {
        return 0;
    }
    return pixels[(static_cast<size_t>(y) * width + x) * 4 + channel];
}

SpriteAtlas::~SpriteAtlas() {
    release();
}

void SpriteAtlas::add(std::string name, Image image) {
    names_.push_back(name);
    Entry& e = entries_[std::move(name)];
    e.image = std::move(image);
}

void SpriteAtlas::build() {
    if (built_) {
        return;
    }
    built_ = true;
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
    pack();
}

// Shelves, tallest sprites first.
void SpriteAtlas::pack() {
    std::vector<Entry*> order;
    for (auto& [name, e] : entries_) {
        order.push_back(&e);
    }
    std::stable_sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) {
        return a->image.height > b->image.height;
    });
    int x = 0, y = 0, shelf = 0;
    for (Entry* e : order) {
        int w = e->image.width + 2 * kGutter, h = e->image.height + 2 * kGutter;
        if (x + w > kAtlasWidth) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        e->x = x + kGutter;
        e->y = y + kGutter;
        x += w;
        shelf = std::max(shelf, h);
    }
    atlasW_ = kAtlasWidth;
    atlasH_ = (y + shelf + 3) / 4 * 4;
    for (auto& [name, e] : entries_) {
        e.region = {static_cast<float>(e.x) / atlasW_, static_cast<float>(e.y) / atlasH_,
                    static_cast<float>(e.image.width) / atlasW_,
                    static_cast<float>(e.image.height) / atlasH_};
    }
    const Entry& w = entries_.at(kWhite);
    whiteSpot_ = {(w.x + w.image.width * 0.5f) / atlasW_, (w.y + w.image.height * 0.5f) / atlasH_,
                  0.0f, 0.0f};
}

std::vector<uint8_t> SpriteAtlas::compose() const {
    std::vector<uint8_t> out(static_cast<size_t>(atlasW_) * atlasH_ * 4, 0);
    for (const auto& [name, e] : entries_) {
        const Image& img = e.image;
        for (int y = -kGutter; y < img.height + kGutter; ++y) {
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

bool SpriteAtlas::upload() {
    build();
    if (texture_) {
        return true;
    }
    std::vector<uint8_t> pixels = compose();
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlasW_, atlasH_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kMipLevels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        engine::Log::error("The sprite atlas ({}x{}) cannot be made a texture: GL error 0x{:x}",
                           atlasW_, atlasH_, static_cast<unsigned>(err));
        release();
        return false;
    }
    engine::Log::info("Sprite atlas: {} sprites in {}x{}", entries_.size(), atlasW_, atlasH_);
    return true;
}

void SpriteAtlas::release() {
    if (texture_) {
        glDeleteTextures(1, &texture_);
        texture_ = 0;
    }
}

void SpriteAtlas::registerSprites(engine::SpriteRegistry& registry) const {
    for (const auto& [name, e] : entries_) {
        engine::SpriteInfo info;
        info.size = Vec2(static_cast<float>(e.image.width), static_cast<float>(e.image.height));
        info.border = e.image.border;
        registry.add(name, info);
    }
}

const SpriteAtlas::Image* SpriteAtlas::image(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second.image;
}

bool SpriteAtlas::region(std::string_view name, Region& out) const {
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        return false;
    }
    out = it->second.region;
    return true;
}

}  // namespace backend
