#pragma once
// The piece catalogue of a level scene: one template per piece kind and per bottle row, and the
// slot templates the board builders clone, all baked to face the camera and parked under an
// inactive holder so only their clones take part in the game.

#include <bitset>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"
#include "game/board/PuzzleType.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {
class TriangleCalculator;
}

namespace scenes {

class PieceCatalogue {
  public:
    // The four slot templates in the board builder's order: cube, bottle, hexagon, pencil.
    enum SlotTemplate { kCubeSlot = 0, kBottleSlot = 1, kHexSlot = 2, kPencilSlot = 3 };

    // The piece kinds a scene's boards may be made of.
    using Kinds = std::bitset<game::kPuzzleObjectCount>;

    // Builds the catalogue object with the slot templates and a template for each of the given
    // piece kinds (the others stay empty); the bottle rows, when bottles are among the kinds,
    // are tinted bottleColors[r] for row r.
    static game::TriangleCalculator* build(const std::vector<engine::Color>& bottleColors,
                                           const Kinds& kinds = Kinds().set());
    // The slot templates of the scene just built, in builder order.
    static std::vector<engine::GameObject*> slotTemplates(const game::TriangleCalculator& cat);

    // Which slot template a piece kind is laid out in.
    static SlotTemplate slotFor(game::PuzzleObject kind);
    // The slot model as it stands on the board (identity rotation, unit scale): shared, read-only.
    static const engine::MeshPtr& slotMesh(SlotTemplate slot);
    // The slot model as hand-laid slots of the given scale carry it, shrunk by what the object
    // grows so it keeps its look: baked once a run for each kind and scale and shared, read-only.
    static engine::MeshPtr slotMeshAtScale(SlotTemplate slot, float scale);
    // The box drop rays must hit, in the same space as slotMesh.
    static engine::Bounds slotBox(SlotTemplate slot);

    // Gives a slot object its look, collider and PenSlot: material 0 carries the target colour.
    // The mesh is the slot model as the object will show it; box in the object's local space.
    static void dressSlot(engine::GameObject& slot, SlotTemplate look, const engine::MeshPtr& mesh,
                          const engine::Bounds& box, const engine::Color& color);
    // The untinted second material of a slot model.
    static engine::Color partColor(SlotTemplate slot);
};

}  // namespace scenes
