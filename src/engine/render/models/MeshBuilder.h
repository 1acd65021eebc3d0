#pragma once
// Accumulates vertices and per-sub-mesh triangles for the procedural models, together with the
// surface primitives they are made of: lathe profiles, tubes and parametric patches.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/Mesh.h"

namespace engine {

struct LatheOptions {
    int segments = 32;
    // Flat faces between the segments, making a prism; profile radii then measure the distance
    // from the axis to the faces rather than to the corners.
    bool faceted = false;
    // Where the first segment starts, from +x towards +z.
    float angleOffsetDeg = 0.0f;
    // Neighbouring profile segments closer than this in direction share normals (a smooth curve);
    // sharper turns keep separate normals (a crease).
    float smoothAngleDeg = 35.0f;
};

// A part of a patch's point that hangs on one parameter alone, kept for the last value asked for.
// Of the six samples addSurface takes for a vertex, four share its u and four its v, so the sine
// and cosine of a column's angle, say, are worked out three times a vertex rather than six.
template <typename F>
class LastValue {
  public:
    explicit LastValue(F f) : f_(std::move(f)) {}
    const std::invoke_result_t<F&, float>& operator()(float key) {
        // Never equal to a NaN, so the first ask works it out.
        if (!(key == key_)) {
            value_ = f_(key);
            key_ = key;
        }
        return value_;
    }

  private:
    F f_;
    float key_ = std::numeric_limits<float>::quiet_NaN();
    std::invoke_result_t<F&, float> value_{};
};

class MeshBuilder {
  public:
    explicit MeshBuilder(std::string name);

    // Triangles go to this sub-mesh from now on; the list grows to hold it.
    void setSubMesh(int index);
    int subMesh() const { return subMesh_; }
    uint32_t vertexCount() const { return static_cast<uint32_t>(positions_.size()); }

    // These three are inline: a model makes thousands of vertices and triangles.
    uint32_t addVertex(const Vec3& position, const Vec3& normal, const Vec2& uv = Vec2());
    // Winds the triangle so that cross(b - a, c - a) agrees with its vertex normals (swapping two
    // corners if needed); triangles without area are dropped.
    void addTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Corners in order around the quad.
    void addQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        addTriangle(a, b, c);
        addTriangle(a, c, d);
    }

    // Surface of revolution about +y. Profile points are (radius, y). Walk the profile with the
    // solid on your left (radius to the right, y up): normals face the right-hand side of the walk,
    // so a closed solid goes out along its bottom, up its side and back in across its top.
    void addLathe(const std::vector<Vec2>& profile, const LatheOptions& options);
    // Open-ended round tube along a polyline.
    void addTube(const std::vector<Vec3>& path, float radius, int sides);
    // Grid patch of uSteps x vSteps quads; normals come from the surface's derivatives and are
    // turned to agree with `outward`, which only needs to point to the correct side. Both are
    // called as Vec3(float u, float v) for u, v in [0, 1]; `point` is also asked slightly outside
    // that range when normals are estimated, so it should extend smoothly or clamp. (A template:
    // a patch asks for six samples a vertex, and called through a pointer those cost more than
    // the rest of the model.)
    template <typename Point, typename Outward>
    void addSurface(int uSteps, int vSteps, const Point& point, const Outward& outward);

    // Rigidly rotates everything made since `firstVertex` (a vertexCount() taken before).
    void rotateSince(uint32_t firstVertex, const Quat& rotation);
    void translateSince(uint32_t firstVertex, const Vec3& offset);

    // Hands over the mesh with unit normals and fresh bounds; `centre` first moves it so the
    // bounds are centred on the origin.
    MeshPtr finish(bool centre = true);

    // Profile helpers. Angles in degrees in the (radius, y) plane, 0 along +radius, 90 along +y;
    // the first point is skipped when it repeats the profile's last one.
    static void appendArc(std::vector<Vec2>& profile, const Vec2& centre, float radius,
                          float fromDeg, float toDeg, int steps);
    static void appendBezier(std::vector<Vec2>& profile, const Vec2& p0, const Vec2& p1,
                             const Vec2& p2, const Vec2& p3, int steps);

  private:
    // Room for this many more vertices, or indices in the current sub-mesh, keeping the
    // doubling growth of the lists.
    void reserveVertices(size_t more);
    void reserveIndices(size_t more);
    // The unit normal of a patch from its derivatives, on the side of `hint`.
    static Vec3 surfaceNormal(const Vec3& du, const Vec3& dv, const Vec3& hint);
    // Quads between the rows of a grid of (columns + 1) x (rows + 1) vertices from `first` on.
    void addGrid(uint32_t first, int columns, int rows);

    std::string name_;
    std::vector<Vec3> positions_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uvs_;
    std::vector<std::vector<uint32_t>> subMeshes_;
    int subMesh_ = 0;
};

inline uint32_t MeshBuilder::addVertex(const Vec3& position, const Vec3& normal, const Vec2& uv) {
    positions_.push_back(position);
    normals_.push_back(normalized(normal));
    uvs_.push_back(uv);
    return static_cast<uint32_t>(positions_.size() - 1);
}

inline void MeshBuilder::addTriangle(uint32_t a, uint32_t b, uint32_t c) {
    const Vec3& pa = positions_[a];
    Vec3 face = cross(positions_[b] - pa, positions_[c] - pa);
    if (face.sqrLength() < 1e-18f) {
        return;
    }
    if (dot(face, normals_[a] + normals_[b] + normals_[c]) < 0.0f) {
        std::swap(b, c);
    }
    auto& list = subMeshes_[subMesh_];
    list.push_back(a);
    list.push_back(b);
    list.push_back(c);
}

template <typename Point, typename Outward>
void MeshBuilder::addSurface(int uSteps, int vSteps, const Point& point, const Outward& outward) {
    if (uSteps < 1 || vSteps < 1) {
        return;
    }
    constexpr float h = 1e-3f;
    const uint32_t first = vertexCount();
    reserveVertices(static_cast<size_t>(uSteps + 1) * static_cast<size_t>(vSteps + 1));
    for (int j = 0; j <= vSteps; ++j) {
        float v = static_cast<float>(j) / vSteps;
        for (int i = 0; i <= uSteps; ++i) {
            float u = static_cast<float>(i) / uSteps;
            Vec3 du = point(u + h, v) - point(u - h, v);
            Vec3 dv = point(u, v + h) - point(u, v - h);
            Vec3 n = surfaceNormal(du, dv, outward(u, v));
            addVertex(point(u, v), n, {u, v});
        }
    }
    addGrid(first, uSteps, vSteps);
}

}  // namespace engine
