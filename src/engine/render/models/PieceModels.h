#pragma once
// Builders of the movable pieces' meshes. Each piece is about one unit across, centred on the
// origin, long axis along +y with any point or tip at -y. See ModelLibrary for the sub-meshes.
// Every detail level keeps the same parts and outline; the simpler ones have fewer segments, rows
// and steps, and leave out the smallest bevels.

#include "engine/render/Mesh.h"
#include "engine/render/models/ModelDetail.h"

namespace engine {

class PieceModels {
  public:
    static MeshPtr cube(ModelDetail detail = ModelDetail::Full);
    static MeshPtr hexPencil(ModelDetail detail = ModelDetail::Full);
    static MeshPtr pencil(ModelDetail detail = ModelDetail::Full);
    static MeshPtr bottleCap(ModelDetail detail = ModelDetail::Full);
    static MeshPtr pastel(ModelDetail detail = ModelDetail::Full);
    static MeshPtr bulb(ModelDetail detail = ModelDetail::Full);
    static MeshPtr nail(ModelDetail detail = ModelDetail::Full);
    static MeshPtr screw(ModelDetail detail = ModelDetail::Full);
    static MeshPtr flatScrew(ModelDetail detail = ModelDetail::Full);
    static MeshPtr torus(ModelDetail detail = ModelDetail::Full);
};

}  // namespace engine
