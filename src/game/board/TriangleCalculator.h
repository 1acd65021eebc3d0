#pragma once
// The piece catalogue of a level scene: the template of every piece kind, the per-row bottle
// slots and caps, and a triangle of ones the size of the board written to the debug log.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class PyramidGenerator;

class TriangleCalculator : public engine::ComponentOf<TriangleCalculator> {
  public:
    static inline engine::Ref<TriangleCalculator> instance;

    std::vector<std::vector<int>> triangleMatrix;
    engine::Ref<engine::GameObject> pencil;
    engine::Ref<engine::GameObject> hexagonPencil;
    engine::Ref<engine::GameObject> bottleCap;
    engine::Ref<engine::GameObject> pencilCap;
    engine::Ref<engine::GameObject> PastelPen;
    engine::Ref<engine::GameObject> LightBulb;
    engine::Ref<engine::GameObject> WoodNail;
    engine::Ref<engine::GameObject> woodScrew;
    engine::Ref<engine::GameObject> woodScrewFlat;
    engine::Ref<engine::GameObject> torus;
    engine::Ref<PyramidGenerator> generator;
    std::vector<engine::Ref<engine::GameObject>> bottles;
    std::vector<engine::Ref<engine::GameObject>> bottleCaps;

  protected:
    void onCreate() override;
    void onFirstFrame() override;
    void onDestroy() override;
};

}  // namespace game
