#pragma once
// The model gallery: every piece and slot model in a grid, two-toned, labelled with its kind and
// slowly turning under a camera that looks at them all. The demo scene until the game's own
// scenes exist, and --gallery afterwards.

#include "engine/math/Vec3.h"
#include "engine/render/models/ModelLibrary.h"

namespace engine {
class Scene;
}

namespace app {

class GalleryScene {
  public:
    // Far from the game's own build indices.
    static constexpr int kBuildIndex = 90;
    static constexpr float kLabelSize = 0.3f;

    static void build(engine::Scene& scene);

    // Centre of the cell a kind is shown in, and where its label sits.
    static engine::Vec3 cellCentre(engine::ModelKind kind);
    static engine::Vec3 labelPosition(engine::ModelKind kind);
};

}  // namespace app
