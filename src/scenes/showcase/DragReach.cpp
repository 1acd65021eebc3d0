/*
 * Decides each late frame whether the reach disc shows and, while it does, centres it on the
 * drag's starting point and scales it to the drag limit. It does nothing until both references are
 * set.
 */
#include "scenes/showcase/DragReach.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "framework/kit/KitPointer.h"
#include "framework/movement/Dragger.h"

namespace scenes {

void DragReach::onLateFrame() {
    if (!dragger || !disc) {
        return;
    }
    const bool show = engine::Input::pointerHeld() && dragger->distance > 0.0f &&
                      !framework::KitPointer::onControl();
    if (disc->activeSelf() != show) {
        disc->setActive(show);
    }
    if (show) {
        // Read every frame, so a changed drag limit shows at once. The disc is tipped upright when
        // built, so its local x and z span the drag plane and y is its thickness.
        const float r = dragger->maxDragDistance;
        disc->transform().setPosition(dragger->firstPlayerPos + engine::Vec3(0, 0, behind));
        disc->transform().setLocalScale(engine::Vec3(r, 1, r));
    }
}

}  // namespace scenes
