/*
 * Turns profiles, paths and grids into vertices and indexed triangles, then hands them over as one
 * mesh. Each primitive appends to three parallel vertex lists and joins the vertices through
 * addQuad or addTriangle, which fill the current sub-mesh, so setSubMesh must come before the
 * geometry meant for it. As addTriangle settles the winding from the vertex normals, the
 * primitives need correct normals but no particular corner order. rotateSince and translateSince
 * move whatever followed a noted vertex count, and finish empties the builder.
 */
#include "engine/render/models/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/math/MathUtil.h"

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * MathUtil::kPi;

// The tolerance lets an arc or curve begin where the profile already ends, without leaving a
// segment that has no direction.
void appendPoint(std::vector<Vec2>& profile, const Vec2& p) {
    if (!profile.empty() && approxEqual(profile.back(), p, 1e-6f)) {
        return;
    }
    profile.push_back(p);
}

// Unit 2-D normal on the right-hand side of the walk from a to b; zero for a repeated point.
Vec2 rightNormal(const Vec2& a, const Vec2& b) {
    // Turning (x, y) into (y, -x) is a clockwise quarter turn: walking up a wall from (1, 0) to
    // (1, 1) gives d = (0, 1) and the normal (1, 0), away from the axis.
    Vec2 d = b - a;
    return normalized(Vec2(d.y, -d.x));
}

Vec3 revolve(const Vec2& radial, float angle) {
    return {radial.x * std::cos(angle), radial.y, radial.x * std::sin(angle)};
}

}  // namespace

MeshBuilder::MeshBuilder(std::string name) : name_(std::move(name)) {
    subMeshes_.resize(1);
}

void MeshBuilder::setSubMesh(int index) {
    subMesh_ = std::max(0, index);
    if (subMeshes_.size() <= static_cast<size_t>(subMesh_)) {
        subMeshes_.resize(subMesh_ + 1);
    }
}

void MeshBuilder::reserveVertices(size_t more) {
    const size_t need = positions_.size() + more;
    // Reserving the exact need could reallocate for every small primitive. With 100 vertices in a
    // capacity of 100, asking for 10 more reserves 200. The lists grow in step, so positions_
    // decides for all three.
    if (need > positions_.capacity()) {
        const size_t grown = std::max(need, positions_.capacity() * 2);
        positions_.reserve(grown);
        normals_.reserve(grown);
        uvs_.reserve(grown);
    }
}

void MeshBuilder::reserveIndices(size_t more) {
    auto& list = subMeshes_[subMesh_];
    const size_t need = list.size() + more;
    if (need > list.capacity()) {
        list.reserve(std::max(need, list.capacity() * 2));
    }
}

void MeshBuilder::addLathe(const std::vector<Vec2>& profile, const LatheOptions& options) {
    if (profile.size() < 2) {
        return;
    }
    const int n = std::max(3, options.segments);
    const size_t segs = profile.size() - 1;
    const float offset = options.angleOffsetDeg * MathUtil::kDeg2Rad;
    const float step = kTwoPi / static_cast<float>(n);
    // Faceted profiles give face distances; the corners sit further out.
    const float cornerScale = options.faceted ? 1.0f / std::cos(step * 0.5f) : 1.0f;
    // Cosine falls as the angle grows, so a dot product of at least this means a turn of at most
    // smoothAngleDeg; 35 degrees gives about 0.82.
    const float smoothCos = std::cos(options.smoothAngleDeg * MathUtil::kDeg2Rad);

    std::vector<Vec2> segNormal(segs);
    std::vector<float> along(profile.size(), 0.0f);
    for (size_t s = 0; s < segs; ++s) {
        segNormal[s] = rightNormal(profile[s], profile[s + 1]);
        along[s + 1] = along[s] + distance(profile[s], profile[s + 1]);
    }
    const float total = along.back() > 0.0f ? along.back() : 1.0f;
    // At most two rings or n quads of their own a profile segment.
    const size_t perSegment = static_cast<size_t>(options.faceted ? 4 * n : 2 * (n + 1));
    reserveVertices(segs * perSegment);
    reserveIndices(segs * static_cast<size_t>(n) * 6);
    auto smoothWith = [&](size_t s, size_t other) {
        const Vec2& a = segNormal[s];
        const Vec2& b = segNormal[other];
        if (b.sqrLength() > 0.0f && dot(a, b) >= smoothCos) {
            return normalized(a + b);
        }
        return a;
    };

    // A smooth round lathe's segments share their rings where they meet: the vertices there
    // would be identical, and fewer of them is cheaper to draw.
    constexpr uint32_t kNoRing = UINT32_MAX;
    uint32_t previousTop = kNoRing;
    for (size_t s = 0; s < segs; ++s) {
        // A repeated point spans no surface. Forgetting the last ring makes the next segment start
        // its own.
        if (segNormal[s].sqrLength() == 0.0f) {
            previousTop = kNoRing;
            continue;
        }
        // The same test as in smoothWith, so when it holds the previous top ring was made with
        // this segment's p0, n0 and v0.
        const bool smoothBelow = s > 0 && segNormal[s - 1].sqrLength() > 0.0f &&
                                 dot(segNormal[s], segNormal[s - 1]) >= smoothCos;
        Vec2 n0 = s > 0 ? smoothWith(s, s - 1) : segNormal[s];
        Vec2 n1 = s + 1 < segs ? smoothWith(s, s + 1) : segNormal[s];
        // Only the radius is scaled. With 6 segments the factor is 1 / cos(30 degrees), about
        // 1.155, so a face distance of 0.19 puts the corners at about 0.219.
        const Vec2 p0(profile[s].x * cornerScale, profile[s].y);
        const Vec2 p1(profile[s + 1].x * cornerScale, profile[s + 1].y);
        const float v0 = along[s] / total, v1 = along[s + 1] / total;

        if (options.faceted && (p0.x == 0.0f || p1.x == 0.0f) && p0.y == p1.y &&
            (n0 - n1).sqrLength() == 0.0f) {
            // A flat cap on the axis lit the same all over: one polygon, n - 2 triangles instead
            // of a fan of n around a centre point that adds nothing to the picture.
            const Vec2& rim = p0.x == 0.0f ? p1 : p0;
            const Vec3 normal = revolve(n0, offset);
            const float v = p0.x == 0.0f ? v1 : v0;
            const uint32_t first = vertexCount();
            for (int j = 0; j < n; ++j) {
                addVertex(revolve(rim, offset + step * j), normal, {static_cast<float>(j) / n, v});
            }
            // The triangles all share the first rim vertex: a hexagon gives (0, 1, 2), (0, 2, 3),
            // (0, 3, 4) and (0, 4, 5).
            for (uint32_t j = 1; j + 1 < static_cast<uint32_t>(n); ++j) {
                addTriangle(first, first + j, first + j + 1);
            }
        } else if (options.faceted) {
            for (int j = 0; j < n; ++j) {
                float a0 = offset + step * j, a1 = a0 + step, mid = a0 + step * 0.5f;
                Vec3 fn0 = revolve(n0, mid), fn1 = revolve(n1, mid);
                float u0 = static_cast<float>(j) / n, u1 = static_cast<float>(j + 1) / n;
                uint32_t i00 = addVertex(revolve(p0, a0), fn0, {u0, v0});
                uint32_t i01 = addVertex(revolve(p0, a1), fn0, {u1, v0});
                uint32_t i11 = addVertex(revolve(p1, a1), fn1, {u1, v1});
                uint32_t i10 = addVertex(revolve(p1, a0), fn1, {u0, v1});
                addQuad(i00, i01, i11, i10);
            }
        } else {
            auto ring = [&](const Vec2& p, const Vec2& normal, float v) {
                uint32_t first = vertexCount();
                // One vertex more than there are segments: the last sits where the first does but
                // has u = 1, so the texture does not run backwards across the seam.
                for (int j = 0; j <= n; ++j) {
                    float a = offset + step * j;
                    addVertex(revolve(p, a), revolve(normal, a), {static_cast<float>(j) / n, v});
                }
                return first;
            };
            uint32_t bottom =
                smoothBelow && previousTop != kNoRing ? previousTop : ring(p0, n0, v0);
            uint32_t top = ring(p1, n1, v1);
            for (uint32_t j = 0; j < static_cast<uint32_t>(n); ++j) {
                // Where a ring lies on the axis its vertices coincide, and addTriangle drops the
                // empty half of each quad.
                addQuad(bottom + j, bottom + j + 1, top + j + 1, top + j);
            }
            previousTop = top;
        }
    }
}

void MeshBuilder::addTube(const std::vector<Vec3>& path, float radius, int sides) {
    const size_t m = path.size();
    if (m < 2 || sides < 3) {
        return;
    }
    auto tangentAt = [&](size_t k) {
        Vec3 d = path[std::min(k + 1, m - 1)] - path[k == 0 ? 0 : k - 1];
        return normalized(d);
    };
    Vec3 t = tangentAt(0);
    // A reference parallel to the tangent would make the cross product vanish, so a steep start,
    // such as straight up, uses right instead.
    Vec3 ref = std::fabs(t.y) < 0.9f ? Vec3::up() : Vec3::right();
    Vec3 side = normalized(cross(t, ref));
    const uint32_t first = vertexCount();
    reserveVertices(m * static_cast<size_t>(sides + 1));
    for (size_t k = 0; k < m; ++k) {
        t = tangentAt(k);
        // Carry the previous frame along so the tube does not twist.
        side = normalized(side - t * dot(side, t));
        Vec3 other = cross(t, side);
        for (int j = 0; j <= sides; ++j) {
            float a = kTwoPi * j / sides;
            Vec3 dir = side * std::cos(a) + other * std::sin(a);
            addVertex(path[k] + dir * radius, dir,
                      {static_cast<float>(j) / sides, static_cast<float>(k) / (m - 1)});
        }
    }
    addGrid(first, sides, static_cast<int>(m - 1));
}

Vec3 MeshBuilder::surfaceNormal(const Vec3& du, const Vec3& dv, const Vec3& hint) {
    Vec3 n = normalized(cross(du, dv));
    // At a pole, where an edge of the patch shrinks to a point, the cross product can vanish; the
    // hint is then the only direction left.
    if (n.sqrLength() == 0.0f) {
        return normalized(hint);
    }
    return dot(n, hint) < 0.0f ? -n : n;
}

void MeshBuilder::addGrid(uint32_t first, int columns, int rows) {
    reserveIndices(static_cast<size_t>(columns) * static_cast<size_t>(rows) * 6);
    // Vertices must lie consecutively, row by row, columns + 1 to a row. With 2 columns the first
    // quad is first, first + 1, first + 4, first + 3.
    const uint32_t row = static_cast<uint32_t>(columns + 1);
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            uint32_t a = first + static_cast<uint32_t>(j) * row + i;
            addQuad(a, a + 1, a + row + 1, a + row);
        }
    }
}

// Turns about the origin, so rotate a part before translating it into place. Indices stay as they
// are, since a rotation keeps winding and normals in agreement.
void MeshBuilder::rotateSince(uint32_t firstVertex, const Quat& rotation) {
    for (size_t i = firstVertex; i < positions_.size(); ++i) {
        positions_[i] = rotation * positions_[i];
        normals_[i] = normalized(rotation * normals_[i]);
    }
}

void MeshBuilder::translateSince(uint32_t firstVertex, const Vec3& offset) {
    for (size_t i = firstVertex; i < positions_.size(); ++i) {
        positions_[i] += offset;
    }
}

MeshPtr MeshBuilder::finish(bool centre) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name_;
    mesh->positions = std::move(positions_);
    mesh->normals = std::move(normals_);
    mesh->uvs = std::move(uvs_);
    mesh->subMeshes = std::move(subMeshes_);
    mesh->recalculateBounds();
    if (centre) {
        Vec3 c = mesh->bounds().center;
        for (Vec3& p : mesh->positions) {
            p -= c;
        }
        mesh->recalculateBounds();
    }
    // Moved-from vectors have unspecified contents, so they are reset explicitly. One empty
    // sub-mesh comes back, as after construction, and the name is kept.
    positions_.clear();
    normals_.clear();
    uvs_.clear();
    subMeshes_.assign(1, {});
    subMesh_ = 0;
    return mesh;
}

void MeshBuilder::appendArc(std::vector<Vec2>& profile, const Vec2& centre, float radius,
                            float fromDeg, float toDeg, int steps) {
    steps = std::max(1, steps);
    for (int i = 0; i <= steps; ++i) {
        // Both ends are included: 0 to 90 in 2 steps gives 0, 45 and 90 degrees. A toDeg below
        // fromDeg walks the arc clockwise.
        float a = MathUtil::lerpUnclamped(fromDeg, toDeg, static_cast<float>(i) / steps) *
                  MathUtil::kDeg2Rad;
        appendPoint(profile, centre + Vec2(std::cos(a), std::sin(a)) * radius);
    }
}

void MeshBuilder::appendBezier(std::vector<Vec2>& profile, const Vec2& p0, const Vec2& p1,
                               const Vec2& p2, const Vec2& p3, int steps) {
    steps = std::max(1, steps);
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps, s = 1.0f - t;
        // The four weights sum to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
        appendPoint(profile, p0 * (s * s * s) + p1 * (3 * s * s * t) + p2 * (3 * s * t * t) +
                                 p3 * (t * t * t));
    }
}

}  // namespace engine
