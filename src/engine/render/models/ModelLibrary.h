#pragma once
// The procedural meshes of the game's pieces and slots, built on first use and shared by kind.
//
// Every triangle is wound so that cross(b - a, c - a) points out of the surface, along its
// vertex normals: seen from outside, in this left-handed space, its corners run clockwise.
//
// Pieces are about one unit across and centred on the origin, their long axis along +y with any
// tip or point at -y (the torus lies in the x-y plane, its hole facing -z). Slots are 1.1 to 1.3
// units wide and centred on the origin: CubeSlot and HexSlot open towards -z, PencilSlot and
// Bottle (whose mouth takes the bottle cap) towards +y.
//
// Sub-mesh i is drawn with material i. Sub-mesh 0 is the main body the game tints, 1 the second
// part:
//   Cube       0 rounded body        1 bevelled plate on each face
//   HexPencil  0 hexagonal body      1 end cap, metal band and eraser
//   Pencil     0 hexagonal body      1 sharpened wood      2 lead point
//   BottleCap  0 crimped crown skirt 1 top disc and inner liner
//   Pastel     0 crayon stick        1 paper wrapper
//   Bulb       0 glass               1 screw base          2 filament and wires
//   Nail       0 head                1 shaft
//   Screw      0 slotted round head  1 threaded shaft
//   FlatScrew  0 countersunk head    1 threaded shaft
//   Torus      0 ring                1 inner band
//   CubeSlot   0 rim and walls       1 floor
//   Bottle     0 glass               1 label band and neck ring
//   HexSlot    0 rim and walls       1 floor
//   PencilSlot 0 cup                 1 inside wall and floor
//
// Each kind comes at three detail levels; the full mesh carries the simpler two as its lods, for
// renderers to draw when it covers few pixels, each built the first time it is asked for. They
// keep its sub-meshes, outline and two-tone parts, with fewer round segments, thread rows, bevel
// steps and crimps.

#include <array>
#include <optional>
#include <string_view>

#include "engine/math/Bounds.h"
#include "engine/math/Vec3.h"
#include "engine/render/Mesh.h"
#include "engine/render/models/ModelDetail.h"

namespace engine {

enum class ModelKind {
    Cube,
    HexPencil,
    Pencil,
    BottleCap,
    Pastel,
    Bulb,
    Nail,
    Screw,
    FlatScrew,
    Torus,
    CubeSlot,
    Bottle,
    HexSlot,
    PencilSlot,
};

class ModelLibrary {
  public:
    static constexpr int kKindCount = 14;

    static const std::array<ModelKind, kKindCount>& allKinds();

    // The shared mesh of a kind, built once, with its simpler levels as lods (built on first use);
    // treat it as read-only. An unknown kind logs a warning and gives the cube.
    static MeshPtr get(ModelKind kind);
    // A new full mesh of a kind with new lods, for callers that want to change it.
    static MeshPtr build(ModelKind kind);
    // A new mesh of a kind at one detail level, without lods.
    static MeshPtr build(ModelKind kind, ModelDetail detail);
    // Projected size (bounding-sphere diameter, pixels) below which a level is drawn in place of
    // the more detailed ones; 0 for the full level and for a tiny level the kind does not have.
    static float lodBelowPixels(ModelKind kind, ModelDetail detail);

    // Also the mesh's name, e.g. "HexPencil".
    static const char* kindName(ModelKind kind);
    static std::optional<ModelKind> kindFromName(std::string_view name);

    static bool isSlot(ModelKind kind);
    // Direction out of a slot's open side in its local space; zero for pieces.
    static Vec3 slotOpening(ModelKind kind);
    // Local box (centre and size) for the kind's collider, fitted to the visible shape.
    static Bounds colliderBox(ModelKind kind);
};

}  // namespace engine
