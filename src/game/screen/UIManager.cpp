#include "game/screen/UIManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace game {

void UIManager::onCreate() {
    if (!Instance) {
        Instance = this;
    }
}

void UIManager::RestartTheScene() {
    engine::Tweens::system().killAll();
    engine::Engine& e = engine::Engine::get();
    e.loadScene(e.activeSceneIndex());
}

void UIManager::UpdateTotalDiamondText(int32_t amount) {
    if (totalDiamondText) {
        totalDiamondText->setText(std::to_string(amount));
    }
}

void UIManager::GiveDiamond(int32_t /*amount*/, const engine::Vec3& /*from*/) {
    // The diamond flight and the balance it pays into come with the reward screen.
}

}  // namespace game
