#pragma once
// Builders of the slot meshes the pieces are dropped into: sockets that open towards -z (facing
// an unrotated camera), and the upright pencil cup and bottle that open towards +y.

#include "engine/render/Mesh.h"

namespace engine {

class SlotModels {
  public:
    static MeshPtr cubeSlot();
    static MeshPtr bottle();
    static MeshPtr hexSlot();
    static MeshPtr pencilSlot();
};

}  // namespace engine
