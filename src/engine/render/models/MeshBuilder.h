#pragma once
// Accumulates vertices and per-sub-mesh triangles for the procedural models, together with the
// surface primitives they are made of: lathe profiles, tubes and parametric patches.

#include <cstdint>
#include <functional>
#include <string>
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

class MeshBuilder {
  public:
    // Returns a point on a patch for parameters u, v in [0, 1]. It may be asked slightly outside
    // that range when normals are estimated, so it should extend smoothly or clamp.
    using SurfacePoint = std::function<Vec3(float u, float v)>;

    explicit MeshBuilder(std::string name);

    // Triangles go to this sub-mesh from now on; the list grows to hold it.
    void setSubMesh(int index);
    int subMesh() const { return subMesh_; }
    uint32_t vertexCount() const { return static_cast<uint32_t>(positions_.size()); }

    uint32_t addVertex(const Vec3& position, const Vec3& normal, const Vec2& uv = Vec2());
    // Winds the triangle so that cross(b - a, c - a) agrees with its vertex normals (swapping two
    // corners if needed); triangles without area are dropped.
    void addTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Corners in order around the quad.
    void addQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);

    // Surface of revolution about +y. Profile points are (radius, y). Walk the profile with the
    // solid on your left (radius to the right, y up): normals face the right-hand side of the walk,
    // so a closed solid goes out along its bottom, up its side and back in across its top.
    void addLathe(const std::vector<Vec2>& profile, const LatheOptions& options);
    // Open-ended round tube along a polyline.
    void addTube(const std::vector<Vec3>& path, float radius, int sides);
    // Grid patch of uSteps x vSteps quads; normals come from the surface's derivatives and are
    // turned to agree with `outward`, which only needs to point to the correct side.
    void addSurface(int uSteps, int vSteps, const SurfacePoint& point, const SurfacePoint& outward);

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
    std::string name_;
    std::vector<Vec3> positions_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uvs_;
    std::vector<std::vector<uint32_t>> subMeshes_;
    int subMesh_ = 0;
};

}  // namespace engine
