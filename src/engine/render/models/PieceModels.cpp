#include "engine/render/models/PieceModels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"
#include "engine/render/models/MeshBuilder.h"
#include "engine/render/models/RecessedDisc.h"
#include "engine/render/models/ThreadSurface.h"

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * MathUtil::kPi;

LatheOptions roundLathe(int segments) {
    LatheOptions o;
    o.segments = segments;
    return o;
}

LatheOptions hexagonal() {
    LatheOptions o;
    o.segments = 6;
    o.faceted = true;
    return o;
}

// Splits long profile segments so a patch built over the profile has rows along them.
std::vector<Vec2> densify(const std::vector<Vec2>& profile, float maxLength) {
    std::vector<Vec2> out;
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        int pieces = std::max(
            1, static_cast<int>(std::ceil(distance(profile[i], profile[i + 1]) / maxLength)));
        for (int k = 0; k < pieces; ++k) {
            out.push_back(
                lerpUnclamped(profile[i], profile[i + 1], static_cast<float>(k) / pieces));
        }
    }
    if (!profile.empty()) {
        out.push_back(profile.back());
    }
    return out;
}

// Point on a profile for v in [0, 1] with one row per profile point; clamps outside.
Vec2 profileAt(const std::vector<Vec2>& profile, float v) {
    float t = MathUtil::clamp01(v) * static_cast<float>(profile.size() - 1);
    size_t i = std::min(static_cast<size_t>(t), profile.size() - 2);
    return lerpUnclamped(profile[i], profile[i + 1], t - static_cast<float>(i));
}

Vec2 profileNormalAt(const std::vector<Vec2>& profile, float v) {
    float t = MathUtil::clamp01(v) * static_cast<float>(profile.size() - 1);
    size_t i = std::min(static_cast<size_t>(t), profile.size() - 2);
    Vec2 d = profile[i + 1] - profile[i];
    return normalized(Vec2(d.y, -d.x));
}

// The threaded shaft shared by both screws. The simplest level keeps two rows a turn, one on the
// crest and one at the root, so the thread still reads as a helical ridge.
ThreadShape screwThread(float topY, ModelDetail d) {
    ThreadShape t;
    t.bottomY = -0.5f;
    t.topY = topY;
    t.coreRadius = 0.07f;
    t.depth = 0.04f;
    t.pitch = 0.1f;
    t.segments = byDetail(d, 24, 12, 6);
    t.rowsPerTurn = byDetail(d, 6, 4, 2);
    t.tipLength = 0.2f;
    t.fadeTop = 0.07f;
    return t;
}

// A box of half-size `inner + round` whose edges are cut by one flat bevel each: flat faces, a quad
// along every edge and a triangle at every corner. Each vertex keeps the normal of the face it
// belongs to, so the light turns across a bevel as it does across the rounded edge this stands
// in for; the outline stays within 0.3 of `round` of the rounded box's.
void chamferedBox(MeshBuilder& b, float inner, float round) {
    // The vertex of corner (sx, sy, sz) on the face across `axis`: 8 corners, 3 faces each.
    uint32_t first = b.vertexCount();
    auto at = [first](int corner, int axis) {
        return first + static_cast<uint32_t>(corner * 3 + axis);
    };
    auto sign = [](int corner, int axis) { return (corner >> axis) & 1 ? 1.0f : -1.0f; };
    for (int corner = 0; corner < 8; ++corner) {
        Vec3 core(sign(corner, 0) * inner, sign(corner, 1) * inner, sign(corner, 2) * inner);
        for (int axis = 0; axis < 3; ++axis) {
            Vec3 normal;
            normal[axis] = sign(corner, axis);
            Vec3 p = core + normal * round;
            b.addVertex(p, normal, {p.x + 0.5f, p.y + 0.5f});
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        const int u = 1 << ((axis + 1) % 3), v = 1 << ((axis + 2) % 3);
        for (int side : {0, 1 << axis}) {
            // The two faces across `axis`; then the bevels of the four edges parallel to it.
            b.addQuad(at(side, axis), at(side | u, axis), at(side | u | v, axis),
                      at(side | v, axis));
        }
        const int along = 1 << axis;
        const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
        for (int edge = 0; edge < 4; ++edge) {
            const int c0 = (edge & 1 ? u : 0) | (edge & 2 ? v : 0);
            b.addQuad(at(c0, a1), at(c0 | along, a1), at(c0 | along, a2), at(c0, a2));
        }
    }
    for (int corner = 0; corner < 8; ++corner) {
        b.addTriangle(at(corner, 0), at(corner, 1), at(corner, 2));
    }
}

}  // namespace

MeshPtr PieceModels::cube(ModelDetail d) {
    MeshBuilder b("Cube");
    // Body: a rounded box made by pushing a subdivided cube's points out from an inner box; the
    // grid is spaced by equal angles on the rounded edges.
    const float h = 0.48f, rr = 0.08f;
    // Steps around each rounded edge.
    const int k = byDetail(d, 4, 2, 1);
    std::vector<float> coords;
    for (int i = 0; i <= k; ++i) {
        coords.push_back(-(h - rr) - rr * std::tan(MathUtil::kPi * 0.25f * (k - i) / k));
    }
    for (int i = 0; i <= k; ++i) {
        coords.push_back((h - rr) + rr * std::tan(MathUtil::kPi * 0.25f * i / k));
    }
    const float inner = h - rr;
    const int n = static_cast<int>(coords.size());
    if (d == ModelDetail::Tiny) {
        chamferedBox(b, inner, rr);
    }
    for (int axis = 0; axis < 3 && d != ModelDetail::Tiny; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            Vec3 normal, u, v;
            normal[axis] = sign;
            u[(axis + 1) % 3] = 1.0f;
            v[(axis + 2) % 3] = 1.0f;
            uint32_t first = b.vertexCount();
            for (int j = 0; j < n; ++j) {
                for (int i = 0; i < n; ++i) {
                    Vec3 p = normal * h + u * coords[i] + v * coords[j];
                    Vec3 core =
                        max(min(p, Vec3(inner, inner, inner)), Vec3(-inner, -inner, -inner));
                    Vec3 dir = normalized(p - core);
                    b.addVertex(core + dir * rr, dir,
                                {static_cast<float>(i) / (n - 1), static_cast<float>(j) / (n - 1)});
                }
            }
            for (int j = 0; j + 1 < n; ++j) {
                for (int i = 0; i + 1 < n; ++i) {
                    uint32_t a = first + j * n + i;
                    b.addQuad(a, a + 1, a + n + 1, a + n);
                }
            }
        }
    }
    // A bevelled plate inset in every face, a hair proud of it and well inside the flat part, so
    // from any angle the white rounded edges frame it and nothing of it pokes past them.
    const float kPlate = h + 0.004f;
    b.setSubMesh(1);
    LatheOptions square;
    square.segments = 4;
    square.faceted = true;
    square.angleOffsetDeg = 45.0f;
    const std::array<Vec3, 6> faces = {Vec3::right(), Vec3::left(),    Vec3::up(),
                                       Vec3::down(),  Vec3::forward(), Vec3::back()};
    for (const Vec3& face : faces) {
        uint32_t first = b.vertexCount();
        b.addLathe({{0.37f, 0.47f}, {0.355f, kPlate}, {0.0f, kPlate}}, square);
        b.rotateSince(first, Quat::fromToRotation(Vec3::up(), face));
    }
    return b.finish();
}

MeshPtr PieceModels::hexPencil(ModelDetail d) {
    MeshBuilder b("HexPencil");
    const float a = 0.19f;
    const int segments = byDetail(d, 32, 16, 10);
    const int ribs = byDetail(d, 3, 3, 1);
    b.addLathe({{0.0f, -0.44f}, {a, -0.44f}, {a, 0.3f}, {0.0f, 0.3f}}, hexagonal());
    b.setSubMesh(1);
    // Unsharpened end.
    b.addLathe({{0.0f, -0.5f}, {a - 0.02f, -0.5f}, {a, -0.48f}, {a, -0.44f}, {0.0f, -0.44f}},
               hexagonal());
    // Ribbed metal band holding a rounded eraser.
    std::vector<Vec2> band = {{0.0f, 0.3f}, {0.2f, 0.3f}};
    for (int i = 0; i < ribs; ++i) {
        float y = 0.345f + 0.03f * (static_cast<float>(i) - 0.5f * static_cast<float>(ribs - 1));
        band.insert(band.end(),
                    {{0.2f, y}, {0.207f, y + 0.007f}, {0.207f, y + 0.013f}, {0.2f, y + 0.02f}});
    }
    band.insert(band.end(), {{0.2f, 0.4f}, {0.175f, 0.4f}, {0.175f, 0.46f}});
    MeshBuilder::appendArc(band, {0.135f, 0.46f}, 0.04f, 0.0f, 90.0f, byDetail(d, 5, 3, 2));
    band.push_back({0.0f, 0.5f});
    b.addLathe(band, roundLathe(segments));
    return b.finish();
}

MeshPtr PieceModels::pencil(ModelDetail d) {
    MeshBuilder b("Pencil");
    const int segments = byDetail(d, 32, 16, 8);
    const float a = 0.13f;
    b.addLathe({{0.0f, -0.2f}, {a, -0.2f}, {a, 0.49f}, {a - 0.01f, 0.5f}, {0.0f, 0.5f}},
               hexagonal());
    // One straight cone from the body to the point: wood first, then the lead.
    const float coneTop = -0.2f, tip = -0.5f, leadTop = -0.4f;
    const float coneRadius = 0.128f;
    const float leadRadius = coneRadius * (leadTop - tip) / (coneTop - tip);
    b.setSubMesh(1);
    b.addLathe({{0.0f, leadTop},
                {leadRadius, leadTop},
                {coneRadius, coneTop},
                {coneRadius, coneTop + 0.005f},
                {0.0f, coneTop + 0.005f}},
               roundLathe(segments));
    b.setSubMesh(2);
    b.addLathe({{0.0f, tip}, {leadRadius, leadTop}, {0.0f, leadTop}}, roundLathe(segments));
    return b.finish();
}

MeshPtr PieceModels::bottleCap(ModelDetail d) {
    MeshBuilder b("BottleCap");
    // Four samples a flute in full. Three is the fewest that keep the crimps in both the outline
    // and the shading (two land on crests and troughs only, where the normals are plain); the
    // simplest level has fewer, wider crimps.
    const int flutes = byDetail(d, 21, 21, 12);
    const int segments = byDetail(d, 4, 3, 3) * flutes;
    const LatheOptions rims = roundLathe(segments);
    const float innerR = 0.455f, bottom = -0.18f, top = 0.18f, ceiling = 0.12f;
    // The simplest level flares the lip in one step.
    std::vector<Vec2> outer = {
        {innerR, bottom}, {0.5f, bottom}, {0.5f, -0.16f}, {0.475f, -0.12f}, {0.475f, 0.1f}};
    if (d == ModelDetail::Low) {
        outer.erase(outer.begin() + 2);
    }
    MeshBuilder::appendArc(outer, {0.395f, 0.1f}, 0.08f, 0.0f, 90.0f, byDetail(d, 6, 4, 2));
    outer.push_back({0.36f, top});
    outer = densify(outer, byDetail(d, 0.03f, 0.1f, 1.0f));
    // Crimps: strongest at the flared lip, gone by the shoulder, and zero at both rims so the
    // inner lining and the top disc meet the skirt exactly.
    auto crimp = [&](const Vec2& p) {
        if (p.y < bottom + 1e-4f) {
            return MathUtil::clamp01((p.x - innerR) / (0.5f - innerR));
        }
        return MathUtil::clamp01((0.12f - p.y) / 0.2f);
    };
    // What a column's angle alone decides: its cosine and sine, and the wave of the crimps.
    struct Column {
        float cos = 0.0f, sin = 0.0f, wave = 0.0f;
    };
    LastValue column([flutes](float u) {
        float angle = u * kTwoPi;
        return Column{std::cos(angle), std::sin(angle), std::cos(flutes * angle)};
    });
    // And what a row alone decides: its profile point and how strongly it is crimped.
    struct Row {
        Vec2 p;
        float crimp = 0.0f;
    };
    LastValue row([&](float v) {
        Vec2 p = profileAt(outer, v);
        return Row{p, crimp(p)};
    });
    auto point = [&](float u, float v) {
        const Row& at = row(v);
        const Column& c = column(u);
        float r = at.p.x * (1.0f + 0.03f * at.crimp * c.wave);
        return Vec3(r * c.cos, at.p.y, r * c.sin);
    };
    auto outward = [&](float u, float v) {
        Vec2 n = profileNormalAt(outer, v);
        const Column& c = column(u);
        return Vec3(n.x * c.cos, n.y, n.x * c.sin);
    };
    b.addSurface(segments, static_cast<int>(outer.size()) - 1, point, outward);
    b.addLathe({{innerR, ceiling}, {innerR, bottom}}, rims);
    b.setSubMesh(1);
    // A shallow dished top; the simplest level leaves out the step at its rim.
    if (d == ModelDetail::Low) {
        b.addLathe({{0.36f, top}, {0.0f, top - 0.008f}}, rims);
    } else {
        b.addLathe({{0.36f, top}, {0.35f, top - 0.008f}, {0.0f, top - 0.008f}}, rims);
    }
    b.addLathe({{0.0f, ceiling}, {innerR, ceiling}}, rims);
    return b.finish();
}

MeshPtr PieceModels::pastel(ModelDetail d) {
    MeshBuilder b("Pastel");
    const float r = 0.2f;
    const int segments = byDetail(d, 32, 12, 10);
    // Worn, rounded drawing end at -y; a bevelled flat end at +y.
    std::vector<Vec2> stick = {{0.0f, -0.5f}};
    MeshBuilder::appendBezier(stick, {0.0f, -0.5f}, {0.11f, -0.5f}, {r, -0.43f}, {r, -0.33f},
                              byDetail(d, 8, 4, 3));
    stick.insert(stick.end(), {{r, 0.475f}, {r - 0.025f, 0.5f}, {0.0f, 0.5f}});
    b.addLathe(stick, roundLathe(segments));
    b.setSubMesh(1);
    const float wr = r + 0.012f;
    b.addLathe({{r, -0.22f}, {wr, -0.22f}, {wr, 0.4f}, {r, 0.4f}}, roundLathe(segments));
    return b.finish();
}

MeshPtr PieceModels::bulb(ModelDetail d) {
    MeshBuilder b("Bulb");
    const int segments = byDetail(d, 28, 14, 10);
    // Glass: a sphere on top flowing through a flared neck into the base.
    const float glassR = 0.3f, centreY = 0.2f, neckR = 0.145f, neckBottom = -0.16f;
    const float joinDeg = -35.0f;
    const float ja = joinDeg * MathUtil::kDeg2Rad;
    Vec2 join(glassR * std::cos(ja), centreY + glassR * std::sin(ja));
    Vec2 tangent(-std::sin(ja), std::cos(ja));
    std::vector<Vec2> glass = {{0.0f, neckBottom}, {neckR, neckBottom}};
    MeshBuilder::appendBezier(glass, {neckR, neckBottom}, {neckR, neckBottom + 0.06f},
                              join - tangent * 0.07f, join, byDetail(d, 6, 4, 3));
    MeshBuilder::appendArc(glass, {0.0f, centreY}, glassR, joinDeg, 90.0f, byDetail(d, 14, 8, 6));
    b.addLathe(glass, roundLathe(segments));

    b.setSubMesh(1);
    ThreadShape base;
    base.bottomY = -0.4f;
    base.topY = -0.13f;
    base.coreRadius = 0.15f;
    base.depth = 0.018f;
    base.pitch = 0.075f;
    base.segments = segments;
    base.rowsPerTurn = byDetail(d, 6, 4, 2);
    base.fadeTop = 0.02f;
    base.fadeBottom = 0.02f;
    base.rounded = true;
    ThreadSurface::build(b, base);
    b.addLathe({{base.coreRadius, base.topY}, {neckR, base.topY}}, roundLathe(segments));
    // Insulator and contact under the screw base.
    b.addLathe({{0.0f, -0.5f},
                {0.045f, -0.495f},
                {0.055f, -0.47f},
                {0.09f, -0.455f},
                {base.coreRadius, base.bottomY}},
               roundLathe(segments));

    b.setSubMesh(2);
    // Two lead-in wires holding a coiled filament across the middle of the glass.
    const float wireX = 0.085f, coilY = centreY;
    const int sides = byDetail(d, 6, 4, 3);
    for (float side : {-1.0f, 1.0f}) {
        b.addTube({{side * 0.05f, -0.12f, 0.0f}, {side * wireX, coilY, 0.0f}}, 0.007f, sides);
    }
    std::vector<Vec3> coil;
    const int turns = byDetail(d, 7, 7, 4), perTurn = byDetail(d, 10, 5, 3);
    for (int i = 0; i <= turns * perTurn; ++i) {
        float t = static_cast<float>(i) / (turns * perTurn);
        float a = t * turns * kTwoPi;
        coil.push_back(
            {-wireX + 2.0f * wireX * t, coilY + 0.018f * std::cos(a), 0.018f * std::sin(a)});
    }
    b.addTube(coil, 0.0055f, sides);
    return b.finish();
}

MeshPtr PieceModels::nail(ModelDetail d) {
    MeshBuilder b("Nail");
    // A thick head and a stout shank: on the board one or the other carries the piece's colour,
    // and each must show it on a good part of the piece, not a hairline.
    b.addLathe({{0.0f, 0.33f},
                {0.16f, 0.33f},
                {0.18f, 0.35f},
                {0.18f, 0.47f},
                {0.16f, 0.495f},
                {0.0f, 0.5f}},
               roundLathe(byDetail(d, 32, 16, 10)));
    b.setSubMesh(1);
    const float r = 0.075f;
    std::vector<Vec2> shaft = {{0.0f, -0.5f}, {r, -0.36f}, {r, 0.2f}};
    // Grip rings under the head, spread over the same stretch however many there are.
    const int rings = byDetail(d, 4, 2, 1);
    const float spacing = 0.12f / static_cast<float>(rings);
    for (int i = 0; i < rings; ++i) {
        float y = 0.2f + 0.5f * (spacing - 0.035f) + spacing * static_cast<float>(i);
        shaft.insert(shaft.end(), {{r, y}, {r + 0.008f, y + 0.012f}, {r, y + 0.024f}});
    }
    shaft.insert(shaft.end(), {{r, 0.34f}, {0.0f, 0.34f}});
    b.addLathe(shaft, roundLathe(byDetail(d, 24, 10, 6)));
    return b.finish();
}

MeshPtr PieceModels::screw(ModelDetail d) {
    MeshBuilder b("Screw");
    const int segments = byDetail(d, 32, 16, 8);
    // A high dome, so the head shows its colour from the front.
    const float radius = 0.2f, baseY = 0.28f, domeH = 0.22f;
    RecessedDiscShape head;
    head.radius = radius;
    head.rimSegments = segments;
    head.height = [=](float x, float z) {
        float q = 1.0f - (x * x + z * z) / (radius * radius);
        return baseY + domeH * std::sqrt(std::max(0.0f, q));
    };
    head.normal = [=](float x, float z) {
        float q = std::max(0.0f, 1.0f - (x * x + z * z) / (radius * radius));
        float y = domeH * std::sqrt(q);
        return normalized(Vec3(x / (radius * radius), y / (domeH * domeH), z / (radius * radius)));
    };
    head.floorY = baseY + domeH - 0.06f;
    head.halfWidth = 0.03f;
    head.rows = byDetail(d, 16, 8, 4);
    head.maxColumnGap = byDetail(d, 0.125f, 0.25f, 0.5f);
    RecessedDisc::build(b, head);
    b.addLathe({{0.0f, baseY}, {radius, baseY}}, roundLathe(segments));
    b.setSubMesh(1);
    ThreadSurface::build(b, screwThread(baseY + 0.01f, d));
    return b.finish();
}

MeshPtr PieceModels::flatScrew(ModelDetail d) {
    MeshBuilder b("FlatScrew");
    const int segments = byDetail(d, 32, 16, 8);
    const float radius = 0.2f, topY = 0.5f, coneBottom = 0.27f;
    // Countersunk head: a cone under a flat top with a cross recess.
    b.addLathe({{0.0f, coneBottom}, {0.1f, coneBottom}, {radius, topY - 0.04f}, {radius, topY}},
               roundLathe(segments));
    RecessedDiscShape head;
    head.radius = radius;
    head.rimSegments = segments;
    head.height = [=](float, float) { return topY; };
    head.normal = [](float, float) { return Vec3::up(); };
    head.floorY = topY - 0.04f;
    head.centreDrop = 0.05f;
    head.halfWidth = 0.03f;
    head.armLength = 0.135f;
    head.rows = byDetail(d, 16, 8, 5);
    head.maxColumnGap = byDetail(d, 0.125f, 0.25f, 0.5f);
    RecessedDisc::build(b, head);
    b.setSubMesh(1);
    ThreadSurface::build(b, screwThread(coneBottom + 0.01f, d));
    return b.finish();
}

MeshPtr PieceModels::torus(ModelDetail d) {
    MeshBuilder b("Torus");
    const int around = byDetail(d, 40, 24, 16);
    // Ring in the x-y plane (its hole faces the camera); the inner band faces the hole.
    const float major = 0.36f, minor = 0.14f;
    const float bandHalf = 55.0f * MathUtil::kDeg2Rad;
    auto surface = [&](float from, float to, int steps) {
        // Cosine and sine of the angle around the ring (u) and around the tube (v).
        auto turn = [](float angle) { return Vec2(std::cos(angle), std::sin(angle)); };
        LastValue ring([&](float u) { return turn(u * kTwoPi); });
        LastValue tube([&](float v) { return turn(MathUtil::lerpUnclamped(from, to, v)); });
        auto point = [&](float u, float v) {
            const Vec2& theta = ring(u);
            const Vec2& phi = tube(v);
            float rho = major + minor * phi.x;
            return Vec3(rho * theta.x, rho * theta.y, minor * phi.y);
        };
        auto outward = [&](float u, float v) {
            const Vec2& theta = ring(u);
            const Vec2& phi = tube(v);
            return Vec3(phi.x * theta.x, phi.x * theta.y, phi.y);
        };
        b.addSurface(around, steps, point, outward);
    };
    surface(MathUtil::kPi + bandHalf, 3.0f * MathUtil::kPi - bandHalf, byDetail(d, 14, 10, 8));
    b.setSubMesh(1);
    surface(MathUtil::kPi - bandHalf, MathUtil::kPi + bandHalf, byDetail(d, 6, 3, 2));
    return b.finish();
}

}  // namespace engine
