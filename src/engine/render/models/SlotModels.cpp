#include "engine/render/models/SlotModels.h"

#include <vector>

#include "engine/math/Quat.h"
#include "engine/render/models/MeshBuilder.h"

namespace engine {

namespace {

LatheOptions roundLathe(int segments) {
    LatheOptions o;
    o.segments = segments;
    return o;
}

// A polygonal socket: outer wall, chamfered rim, inner wall and floor, built upright and then
// turned so the opening faces -z. Radii are distances to the flat sides. The simpler levels drop
// the chamfers, inner first.
MeshPtr socket(const char* name, int sides, float angleOffsetDeg, float outer, float inner,
               ModelDetail d) {
    MeshBuilder b(name);
    LatheOptions o;
    o.segments = sides;
    o.faceted = true;
    o.angleOffsetDeg = angleOffsetDeg;
    const float back = -0.25f, front = 0.25f, floorY = -0.13f, chamfer = 0.03f;
    std::vector<Vec2> profile = {{0.0f, back}, {outer, back}};
    if (d == ModelDetail::Low) {
        profile.insert(profile.end(), {{outer, front}, {inner, front}});
    } else {
        profile.insert(profile.end(), {{outer, front - chamfer}, {outer - chamfer, front}});
        if (d == ModelDetail::Full) {
            profile.insert(profile.end(), {{inner + chamfer, front}, {inner, front - chamfer}});
        } else {
            profile.push_back({inner, front});
        }
    }
    profile.push_back({inner, floorY});
    b.addLathe(profile, o);
    b.setSubMesh(1);
    b.addLathe({{inner, floorY}, {0.0f, floorY}}, o);
    b.rotateSince(0, Quat::fromToRotation(Vec3::up(), Vec3::back()));
    return b.finish();
}

}  // namespace

MeshPtr SlotModels::cubeSlot(ModelDetail d) {
    return socket("CubeSlot", 4, 45.0f, 0.62f, 0.54f, d);
}

MeshPtr SlotModels::hexSlot(ModelDetail d) {
    // Corners point along +-x, flat sides at top and bottom.
    return socket("HexSlot", 6, 0.0f, 0.55f, 0.47f, d);
}

MeshPtr SlotModels::pencilSlot(ModelDetail d) {
    MeshBuilder b("PencilSlot");
    const int segments = byDetail(d, 32, 20, 16);
    std::vector<Vec2> cup = {{0.0f, -0.5f}};
    MeshBuilder::appendArc(cup, {0.47f, -0.47f}, 0.03f, -90.0f, 0.0f, byDetail(d, 4, 2, 1));
    cup.push_back({0.55f, 0.46f});
    // Rolled lip; an even step count keeps a point on its top.
    MeshBuilder::appendArc(cup, {0.51f, 0.46f}, 0.04f, 0.0f, 180.0f, byDetail(d, 8, 4, 2));
    b.addLathe(cup, roundLathe(segments));
    b.setSubMesh(1);
    b.addLathe({{0.47f, 0.46f}, {0.47f, -0.42f}, {0.0f, -0.42f}}, roundLathe(segments));
    return b.finish();
}

MeshPtr SlotModels::bottle(ModelDetail d) {
    MeshBuilder b("Bottle");
    const int segments = byDetail(d, 32, 20, 14);
    const float body = 0.6f, neck = 0.38f;
    // Raised punt underneath, rounded heel, S-shaped shoulder, neck, bead lip and an open mouth.
    // The simplest level stands on a flat base and squares off the lip's bevel.
    const bool low = d == ModelDetail::Low;
    std::vector<Vec2> glass = {{0.0f, low ? -0.95f : -0.9f}, {0.36f, -0.95f}, {0.52f, -0.95f}};
    if (low) {
        glass.erase(glass.begin() + 1);
    }
    MeshBuilder::appendArc(glass, {0.52f, -0.87f}, 0.08f, -90.0f, 0.0f, byDetail(d, 4, 2, 2));
    glass.push_back({body, 0.05f});
    MeshBuilder::appendBezier(glass, {body, 0.05f}, {body, 0.32f}, {neck, 0.3f}, {neck, 0.56f},
                              byDetail(d, 10, 6, 4));
    glass.insert(glass.end(), {{neck, 0.84f}, {0.43f, 0.86f}});
    if (low) {
        glass.push_back({0.43f, 0.95f});
    } else {
        glass.insert(glass.end(), {{0.43f, 0.93f}, {0.41f, 0.95f}});
    }
    glass.insert(glass.end(), {{0.33f, 0.95f}, {0.33f, 0.76f}, {0.0f, 0.76f}});
    b.addLathe(glass, roundLathe(segments));
    b.setSubMesh(1);
    const float label = body + 0.01f;
    b.addLathe({{body, -0.6f}, {label, -0.6f}, {label, -0.1f}, {body, -0.1f}},
               roundLathe(segments));
    std::vector<Vec2> ring;
    MeshBuilder::appendArc(ring, {neck, 0.68f}, 0.035f, -90.0f, 90.0f, byDetail(d, 8, 4, 2));
    b.addLathe(ring, roundLathe(segments));
    return b.finish();
}

}  // namespace engine
