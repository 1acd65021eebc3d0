#include "app/BoardPlaces.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "game/board/PenSlot.h"
#include "game/board/PyramidGenerator.h"
#include "game/interaction/Draggable.h"

namespace app {

using game::PenSlot;

namespace {

// The object at place i of gen (the holding slot's last), or null.
const engine::GameObject* placeObject(const game::PyramidGenerator& gen, size_t i) {
    if (i < gen.pyramidCubeList.size()) {
        return gen.pyramidCubeList[i].get();
    }
    return gen.emptyArea ? &gen.emptyArea->gameObject() : nullptr;
}

}  // namespace

const std::vector<PenSlot*>& BoardPlaces::of(const game::PyramidGenerator& gen) {
    const size_t count = gen.pyramidCubeList.size() + 1;
    objects_.resize(count);
    slots_.resize(count);
    places_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        places_[i] = slotAt(gen, i);
    }
    return places_;
}

PenSlot* BoardPlaces::slotAt(const game::PyramidGenerator& gen, size_t i) {
    const engine::GameObject* obj = placeObject(gen, i);
    // A living slot keeps the object it was found on alive, so while it lives an equal pointer
    // is that very object; a slot that was destroyed, or never found, is looked for again.
    PenSlot* slot = slots_[i].get();
    if (!slot || objects_[i] != obj) {
        objects_[i] = obj;
        slot = obj ? obj->getComponent<PenSlot>() : nullptr;
        slots_[i] = slot;
    }
    return slot;
}

bool BoardPlaces::anyPieceMoving(const game::PyramidGenerator& gen) {
    engine::TweenSystem& tweens = engine::Tweens::system();
    auto moving = [&tweens](const PenSlot* s) {
        return s && s->innerDraggable && tweens.isTweening(&s->innerDraggable->transform());
    };
    // A piece glides for many frames: the one found last time is asked first.
    if (moving_ < slots_.size() && moving_ < gen.pyramidCubeList.size() + 1 &&
        moving(slotAt(gen, moving_))) {
        return true;
    }
    const std::vector<PenSlot*>& slots = of(gen);
    for (size_t i = 0; i < slots.size(); ++i) {
        if (moving(slots[i])) {
            moving_ = i;
            return true;
        }
    }
    moving_ = kNone;
    return false;
}

}  // namespace app
