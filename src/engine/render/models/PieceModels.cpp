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

// The threaded shaft shared by both screws.
ThreadShape screwThread(float topY) {
    ThreadShape t;
    t.bottomY = -0.5f;
    t.topY = topY;
    t.coreRadius = 0.052f;
    t.depth = 0.036f;
    t.pitch = 0.1f;
    t.segments = 24;
    t.rowsPerTurn = 6;
    t.tipLength = 0.2f;
    t.fadeTop = 0.07f;
    return t;
}

}  // namespace

MeshPtr PieceModels::cube() {
    MeshBuilder b("Cube");
    // Body: a rounded box made by pushing a subdivided cube's points out from an inner box; the
    // grid is spaced by equal angles on the rounded edges.
    const float h = 0.48f, rr = 0.08f;
    const int k = 4;
    std::vector<float> coords;
    for (int i = 0; i <= k; ++i) {
        coords.push_back(-(h - rr) - rr * std::tan(MathUtil::kPi * 0.25f * (k - i) / k));
    }
    for (int i = 0; i <= k; ++i) {
        coords.push_back((h - rr) + rr * std::tan(MathUtil::kPi * 0.25f * i / k));
    }
    const float inner = h - rr;
    const int n = static_cast<int>(coords.size());
    for (int axis = 0; axis < 3; ++axis) {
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
    // A bevelled plate on every face, standing slightly proud of it.
    b.setSubMesh(1);
    LatheOptions square;
    square.segments = 4;
    square.faceted = true;
    square.angleOffsetDeg = 45.0f;
    const std::array<Vec3, 6> faces = {Vec3::right(), Vec3::left(),    Vec3::up(),
                                       Vec3::down(),  Vec3::forward(), Vec3::back()};
    for (const Vec3& face : faces) {
        uint32_t first = b.vertexCount();
        b.addLathe({{0.37f, 0.468f}, {0.34f, 0.5f}, {0.0f, 0.5f}}, square);
        b.rotateSince(first, Quat::fromToRotation(Vec3::up(), face));
    }
    return b.finish();
}

MeshPtr PieceModels::hexPencil() {
    MeshBuilder b("HexPencil");
    const float a = 0.19f;
    b.addLathe({{0.0f, -0.44f}, {a, -0.44f}, {a, 0.3f}, {0.0f, 0.3f}}, hexagonal());
    b.setSubMesh(1);
    // Unsharpened end.
    b.addLathe({{0.0f, -0.5f}, {a - 0.02f, -0.5f}, {a, -0.48f}, {a, -0.44f}, {0.0f, -0.44f}},
               hexagonal());
    // Ribbed metal band holding a rounded eraser.
    std::vector<Vec2> band = {{0.0f, 0.3f}, {0.2f, 0.3f}};
    for (int i = 0; i < 3; ++i) {
        float y = 0.315f + 0.03f * i;
        band.insert(band.end(),
                    {{0.2f, y}, {0.207f, y + 0.007f}, {0.207f, y + 0.013f}, {0.2f, y + 0.02f}});
    }
    band.insert(band.end(), {{0.2f, 0.4f}, {0.175f, 0.4f}, {0.175f, 0.46f}});
    MeshBuilder::appendArc(band, {0.135f, 0.46f}, 0.04f, 0.0f, 90.0f, 5);
    band.push_back({0.0f, 0.5f});
    b.addLathe(band, roundLathe(32));
    return b.finish();
}

MeshPtr PieceModels::pencil() {
    MeshBuilder b("Pencil");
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
               roundLathe(32));
    b.setSubMesh(2);
    b.addLathe({{0.0f, tip}, {leadRadius, leadTop}, {0.0f, leadTop}}, roundLathe(32));
    return b.finish();
}

MeshPtr PieceModels::bottleCap() {
    MeshBuilder b("BottleCap");
    const int segments = 84;
    const int flutes = 21;
    const float innerR = 0.455f, bottom = -0.18f, top = 0.18f, ceiling = 0.12f;
    std::vector<Vec2> outer = {
        {innerR, bottom}, {0.5f, bottom}, {0.5f, -0.16f}, {0.475f, -0.12f}, {0.475f, 0.1f}};
    MeshBuilder::appendArc(outer, {0.395f, 0.1f}, 0.08f, 0.0f, 90.0f, 6);
    outer.push_back({0.36f, top});
    outer = densify(outer, 0.03f);
    // Crimps: strongest at the flared lip, gone by the shoulder, and zero at both rims so the
    // inner lining and the top disc meet the skirt exactly.
    auto crimp = [&](const Vec2& p) {
        if (p.y < bottom + 1e-4f) {
            return MathUtil::clamp01((p.x - innerR) / (0.5f - innerR));
        }
        return MathUtil::clamp01((0.12f - p.y) / 0.2f);
    };
    auto point = [&](float u, float v) {
        Vec2 p = profileAt(outer, v);
        float angle = u * kTwoPi;
        float r = p.x * (1.0f + 0.03f * crimp(p) * std::cos(flutes * angle));
        return Vec3(r * std::cos(angle), p.y, r * std::sin(angle));
    };
    auto outward = [&](float u, float v) {
        Vec2 n = profileNormalAt(outer, v);
        float angle = u * kTwoPi;
        return Vec3(n.x * std::cos(angle), n.y, n.x * std::sin(angle));
    };
    b.addSurface(segments, static_cast<int>(outer.size()) - 1, point, outward);
    b.addLathe({{innerR, ceiling}, {innerR, bottom}}, roundLathe(segments));
    b.setSubMesh(1);
    b.addLathe({{0.36f, top}, {0.35f, top - 0.008f}, {0.0f, top - 0.008f}}, roundLathe(segments));
    b.addLathe({{0.0f, ceiling}, {innerR, ceiling}}, roundLathe(segments));
    return b.finish();
}

MeshPtr PieceModels::pastel() {
    MeshBuilder b("Pastel");
    const float r = 0.2f;
    // Worn, rounded drawing end at -y; a bevelled flat end at +y.
    std::vector<Vec2> stick = {{0.0f, -0.5f}};
    MeshBuilder::appendBezier(stick, {0.0f, -0.5f}, {0.11f, -0.5f}, {r, -0.43f}, {r, -0.33f}, 8);
    stick.insert(stick.end(), {{r, 0.475f}, {r - 0.025f, 0.5f}, {0.0f, 0.5f}});
    b.addLathe(stick, roundLathe(32));
    b.setSubMesh(1);
    const float wr = r + 0.012f;
    b.addLathe({{r, -0.22f}, {wr, -0.22f}, {wr, 0.4f}, {r, 0.4f}}, roundLathe(32));
    return b.finish();
}

MeshPtr PieceModels::bulb() {
    MeshBuilder b("Bulb");
    const int segments = 28;
    // Glass: a sphere on top flowing through a flared neck into the base.
    const float glassR = 0.3f, centreY = 0.2f, neckR = 0.145f, neckBottom = -0.16f;
    const float joinDeg = -35.0f;
    const float ja = joinDeg * MathUtil::kDeg2Rad;
    Vec2 join(glassR * std::cos(ja), centreY + glassR * std::sin(ja));
    Vec2 tangent(-std::sin(ja), std::cos(ja));
    std::vector<Vec2> glass = {{0.0f, neckBottom}, {neckR, neckBottom}};
    MeshBuilder::appendBezier(glass, {neckR, neckBottom}, {neckR, neckBottom + 0.06f},
                              join - tangent * 0.07f, join, 6);
    MeshBuilder::appendArc(glass, {0.0f, centreY}, glassR, joinDeg, 90.0f, 14);
    b.addLathe(glass, roundLathe(segments));

    b.setSubMesh(1);
    ThreadShape base;
    base.bottomY = -0.4f;
    base.topY = -0.13f;
    base.coreRadius = 0.15f;
    base.depth = 0.018f;
    base.pitch = 0.075f;
    base.segments = segments;
    base.rowsPerTurn = 6;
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
    for (float side : {-1.0f, 1.0f}) {
        b.addTube({{side * 0.05f, -0.12f, 0.0f}, {side * wireX, coilY, 0.0f}}, 0.007f, 6);
    }
    std::vector<Vec3> coil;
    const int turns = 7, perTurn = 10;
    for (int i = 0; i <= turns * perTurn; ++i) {
        float t = static_cast<float>(i) / (turns * perTurn);
        float a = t * turns * kTwoPi;
        coil.push_back(
            {-wireX + 2.0f * wireX * t, coilY + 0.018f * std::cos(a), 0.018f * std::sin(a)});
    }
    b.addTube(coil, 0.0055f, 6);
    return b.finish();
}

MeshPtr PieceModels::nail() {
    MeshBuilder b("Nail");
    b.addLathe({{0.0f, 0.455f},
                {0.14f, 0.455f},
                {0.15f, 0.465f},
                {0.15f, 0.485f},
                {0.135f, 0.497f},
                {0.0f, 0.5f}},
               roundLathe(32));
    b.setSubMesh(1);
    const float r = 0.034f;
    std::vector<Vec2> shaft = {{0.0f, -0.5f}, {r, -0.39f}, {r, 0.29f}};
    // Grip rings under the head.
    for (int i = 0; i < 4; ++i) {
        float y = 0.3f + 0.035f * i;
        shaft.insert(shaft.end(), {{r, y}, {r + 0.006f, y + 0.012f}, {r, y + 0.024f}});
    }
    shaft.insert(shaft.end(), {{r, 0.46f}, {0.0f, 0.46f}});
    b.addLathe(shaft, roundLathe(24));
    return b.finish();
}

MeshPtr PieceModels::screw() {
    MeshBuilder b("Screw");
    const int segments = 32;
    const float radius = 0.2f, baseY = 0.37f, domeH = 0.13f;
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
    RecessedDisc::build(b, head);
    b.addLathe({{0.0f, baseY}, {radius, baseY}}, roundLathe(segments));
    b.setSubMesh(1);
    ThreadSurface::build(b, screwThread(baseY + 0.01f));
    return b.finish();
}

MeshPtr PieceModels::flatScrew() {
    MeshBuilder b("FlatScrew");
    const int segments = 32;
    const float radius = 0.2f, topY = 0.5f, coneBottom = 0.35f;
    // Countersunk head: a cone under a flat top with a cross recess.
    b.addLathe({{0.0f, coneBottom}, {0.06f, coneBottom}, {radius, topY - 0.015f}, {radius, topY}},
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
    RecessedDisc::build(b, head);
    b.setSubMesh(1);
    ThreadSurface::build(b, screwThread(coneBottom + 0.01f));
    return b.finish();
}

MeshPtr PieceModels::torus() {
    MeshBuilder b("Torus");
    // Ring in the x-y plane (its hole faces the camera); the inner band faces the hole.
    const float major = 0.36f, minor = 0.14f;
    const float bandHalf = 55.0f * MathUtil::kDeg2Rad;
    auto surface = [&](float from, float to, int steps) {
        auto point = [=](float u, float v) {
            float theta = u * kTwoPi, phi = MathUtil::lerpUnclamped(from, to, v);
            float rho = major + minor * std::cos(phi);
            return Vec3(rho * std::cos(theta), rho * std::sin(theta), minor * std::sin(phi));
        };
        auto outward = [=](float u, float v) {
            float theta = u * kTwoPi, phi = MathUtil::lerpUnclamped(from, to, v);
            return Vec3(std::cos(phi) * std::cos(theta), std::cos(phi) * std::sin(theta),
                        std::sin(phi));
        };
        b.addSurface(40, steps, point, outward);
    };
    surface(MathUtil::kPi + bandHalf, 3.0f * MathUtil::kPi - bandHalf, 14);
    b.setSubMesh(1);
    surface(MathUtil::kPi - bandHalf, MathUtil::kPi + bandHalf, 6);
    return b.finish();
}

}  // namespace engine
