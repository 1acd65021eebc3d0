#pragma once
// A tappable control: a press and a release on it (nothing else on top) runs its click actions.
// It takes taps through the graphics of its object and of its children, and tints its target
// graphic while pressed or not interactable.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/ClickEvent.h"

namespace engine {

class Graphic;

class Button : public ComponentOf<Button> {
  public:
    using KindOwner = Button;
    static constexpr Kind kKind = kButtonKind;
    Button() : ComponentOf(kButtonKind) {}

    ClickEvent onClick;
    bool interactable = true;
    // Tinted by state; the object's own graphic when empty.
    Ref<Graphic> targetGraphic;
    bool tintTarget = true;
    Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    Graphic* target() const;
    // Active, enabled, its own flag set and every canvas group above it interactable.
    bool isInteractable() const;
};

}  // namespace engine
