#pragma once
// Top face of a screw head: a round surface with a straight slot or a cross cut into it, whose
// rim meets a lathe of the same radius and segment count without gaps.

#include <functional>

#include "engine/math/Vec3.h"
#include "engine/render/models/MeshBuilder.h"

namespace engine {

struct RecessedDiscShape {
    float radius = 0.2f;
    // Segment count of the lathe the rim joins (its first segment starting at +x).
    int rimSegments = 32;
    // Height of the uncut surface over (x, z) and its outward normal there.
    std::function<float(float x, float z)> height;
    std::function<Vec3(float x, float z)> normal;
    // Bottom of the cut at the arms' ends; where the surface dips below it the cut simply ends.
    float floorY = 0.0f;
    // Extra depth at the centre of a cross, sloping the arms' floors down towards it.
    float centreDrop = 0.0f;
    float halfWidth = 0.02f;
    // 0: one slot along z across the whole head; otherwise a cross whose arms (along x and z)
    // reach this far from the centre.
    float armLength = 0.0f;
    // Tessellation: rows of quads across the disc (a cross puts some exactly on its arms' edges),
    // and the widest gap between neighbouring columns, as a fraction of the radius.
    int rows = 16;
    float maxColumnGap = 0.125f;
};

class RecessedDisc {
  public:
    static void build(MeshBuilder& builder, const RecessedDiscShape& shape);
    // True where the cut removes material.
    static bool inCut(const RecessedDiscShape& shape, float x, float z);
    // Height and upward normal of the cut's floor.
    static float floorAt(const RecessedDiscShape& shape, float x, float z);
    static Vec3 floorNormal(const RecessedDiscShape& shape, float x, float z);
};

}  // namespace engine
