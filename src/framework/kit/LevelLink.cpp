/*
 * Keeps the level's host component in one shared slot, through which the static calls reach the
 * level.
 */
#include "framework/kit/LevelLink.h"

#include "engine/core/Component.h"

namespace framework {

LevelLink* LevelLink::current() {
    // The slot is typed as Component, so reaching the link needs a dynamic cast across the host's
    // bases; an empty slot gives null.
    return dynamic_cast<LevelLink*>(slot_.get());
}

void LevelLink::offer(engine::Component& host) {
    if (!current()) {
        slot_ = &host;
    }
}

void LevelLink::startIfWaiting() {
    if (LevelLink* l = current(); l && l->levelState() == State::NotStarted) {
        l->startLevel();
    }
}

bool LevelLink::ended() {
    const LevelLink* l = current();
    return l && (l->levelState() == State::GameOver || l->levelState() == State::Win);
}

}  // namespace framework
