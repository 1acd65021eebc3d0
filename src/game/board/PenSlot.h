#pragma once
// One place on the board: its target colour and the piece lying in it. The holding slot beside
// the board is a PenSlot marked isEmptySlot; setRotationSlot places it before the board is built.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class BoxCollider;
}

namespace game {

class Draggable;

class PenSlot : public engine::ComponentOf<PenSlot> {
  public:
    bool isEmpty = true;
    engine::Color color = engine::Color::white();
    engine::Ref<Draggable> innerDraggable;
    bool isEmptySlot = false;

    // Places, turns and for some hand-made levels reshapes the holding slot; does nothing on
    // board slots.
    void setRotationSlot();

    // The box collider drop rays hit; it is on exactly while the slot is free.
    engine::BoxCollider* box() const;
    // Marks the slot free or taken, keeping the collider in step.
    void setFree(bool free);

    // The engine's colour equality: squared distance over r, g, b and a below 1e-10.
    static bool sameColor(const engine::Color& a, const engine::Color& b);
};

}  // namespace game
