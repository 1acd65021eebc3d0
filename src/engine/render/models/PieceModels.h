#pragma once
// Builders of the movable pieces' meshes. Each piece is about one unit across, centred on the
// origin, long axis along +y with any point or tip at -y. See ModelLibrary for the sub-meshes.

#include "engine/render/Mesh.h"

namespace engine {

class PieceModels {
  public:
    static MeshPtr cube();
    static MeshPtr hexPencil();
    static MeshPtr pencil();
    static MeshPtr bottleCap();
    static MeshPtr pastel();
    static MeshPtr bulb();
    static MeshPtr nail();
    static MeshPtr screw();
    static MeshPtr flatScrew();
    static MeshPtr torus();
};

}  // namespace engine
