/*
 * Answers the gameplay kit from the current GameManager, looked up afresh on each call, so the
 * single static link holds no pointer to a scene's objects; with no manager it reports not started
 * or null.
 */
#include "game/level/KitPlayLink.h"

#include "engine/core/GameObject.h"
#include "game/level/GameManager.h"
#include "game/screen/UIManager.h"

namespace game {

void KitPlayLink::install() {
    static KitPlayLink link;
    framework::LevelPlay::install(&link);
}

bool KitPlayLink::started() const {
    const GameManager* gm = GameManager::Instance.get();
    return gm && gm->_gameState == GameState::Started;
}

framework::LevelPlay::State KitPlayLink::state() const {
    const GameManager* gm = GameManager::Instance.get();
    // The cast carries the bare number over, so both enums must agree on their values.
    return gm ? static_cast<State>(gm->_gameState) : State::NotStarted;
}

int32_t* KitPlayLink::collectedDiamond() {
    GameManager* gm = GameManager::Instance.get();
    // Points into the manager itself: writes change its balance.
    return gm ? &gm->collectedDiamond : nullptr;
}

engine::GameObject* KitPlayLink::player() const {
    const GameManager* gm = GameManager::Instance.get();
    return gm ? gm->player.get() : nullptr;
}

void KitPlayLink::playArea() {
    if (UIManager* ui = UIManager::Instance.get()) {
        ui->PlayArea();
    } else if (GameManager* gm = GameManager::Instance.get()) {
        gm->_gameState = GameState::Started;
    }
}

}  // namespace game
