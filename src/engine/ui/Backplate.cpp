/*
 * Keeps a plate's opacity and local position in step with its label, and makes the plate fully
 * transparent when the label is missing or inactive.
 */
#include "engine/ui/Backplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Backplate::apply() {
    Graphic* own = gameObject().getComponent<Graphic>();
    if (!own) {
        return;
    }
    Graphic* l = label.get();
    if (!l || !l->gameObject().activeInHierarchy()) {
        own->setAlpha(0.0f);
        return;
    }
    // A label at 0.5 with a plate alpha of 0.8 gives 0.4.
    own->setAlpha(l->color().a * alpha);
    transform().setLocalPosition(l->transform().localPosition());
}

}  // namespace engine
