/*
 * Finds a graphic's layout partners on demand, its own object's RectTransform and its root canvas,
 * and keeps no pointer to either.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform& Graphic::rectTransform() {
    if (RectTransform* rt = getComponent<RectTransform>()) {
        return *rt;
    }
    return *gameObject().addComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return Canvas::root(transform());
}

}  // namespace engine
