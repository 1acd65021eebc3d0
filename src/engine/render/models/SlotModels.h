#pragma once
// Builders of the slot meshes the pieces are dropped into: sockets that open towards -z (facing
// an unrotated camera), and the upright pencil cup and bottle that open towards +y.

#include "engine/render/Mesh.h"
#include "engine/render/models/ModelDetail.h"

namespace engine {

class SlotModels {
  public:
    static MeshPtr cubeSlot(ModelDetail detail = ModelDetail::Full);
    static MeshPtr bottle(ModelDetail detail = ModelDetail::Full);
    static MeshPtr hexSlot(ModelDetail detail = ModelDetail::Full);
    static MeshPtr pencilSlot(ModelDetail detail = ModelDetail::Full);
};

}  // namespace engine
