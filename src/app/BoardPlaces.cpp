#include "app/BoardPlaces.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/board/PenSlot.h"
#include "game/board/PyramidGenerator.h"
#include "game/interaction/Draggable.h"

namespace app {

using game::PenSlot;

const std::vector<PenSlot*>& BoardPlaces::of(const game::PyramidGenerator& gen) {
    const size_t count = gen.pyramidCubeList.size() + 1;
    objects_.resize(count);
    slots_.resize(count);
    places_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        engine::GameObject* obj = nullptr;
        if (i + 1 < count) {
            obj = gen.pyramidCubeList[i].get();
        } else if (gen.emptyArea) {
            obj = &gen.emptyArea->gameObject();
        }
        // A living slot keeps the object it was found on alive, so while it lives an equal
        // pointer is that very object; a slot that was destroyed, or never found, is looked
        // for again.
        PenSlot* slot = slots_[i].get();
        if (!slot || objects_[i] != obj) {
            objects_[i] = obj;
            slot = obj ? obj->getComponent<PenSlot>() : nullptr;
            slots_[i] = slot;
        }
        places_[i] = slot;
    }
    return places_;
}

bool BoardPlaces::anyPieceMoving(const std::vector<PenSlot*>& slots) {
    pieces_.clear();
    for (PenSlot* s : slots) {
        if (s && s->innerDraggable) {
            pieces_.push_back(&s->innerDraggable->transform());
        }
    }
    return engine::Tweens::system().isTweeningAny(pieces_);
}

}  // namespace app
