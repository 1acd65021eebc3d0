/*
 * Finds the graphic a button tints, and decides whether the button can be used by checking its own
 * state and then the canvas groups from its object up to the top parent.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

Graphic* Button::target() const {
    if (Graphic* g = targetGraphic.get()) {
        return g;
    }
    return getComponent<Graphic>();
}

bool Button::isInteractable() const {
    if (!interactable || !activeAndEnabled()) {
        return false;
    }
    for (const Transform* t = &transform(); t; t = t->parent()) {
        // Looks through all components, not just the first group found, so one enabled
        // non-interactable group anywhere on the way up is enough to refuse.
        for (const auto& c : t->gameObject().components()) {
            if (c->isKind(Component::kCanvasGroupKind) && c->enabled() &&
                !static_cast<const CanvasGroup*>(c.get())->interactable()) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace engine
