#include "game/screen/UIManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/prefs/PrefStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/level/RemoteInt.h"
#include "game/screen/AdManager.h"
#include "kestrio/mediation/KSMediation.h"
#include "platform/Haptics.h"

namespace game {

void UIManager::onCreate() {
    if (!Instance) {
        Instance = this;
    }
    RemoteInterCounter = RemoteInt::get("InterCounter", "3");
    RemoteRewardedCounter = RemoteInt::get("RewardedCounter", "5");
}

void UIManager::RestartTheScene() {
    AdManager::get().Pace(RemoteInterCounter, RemoteRewardedCounter);
    platform::Haptics::play(platform::HapticPattern::Selection);
    engine::Tweens::system().killAll();
    engine::Engine& e = engine::Engine::get();
    e.loadScene(e.activeSceneIndex());
}

void UIManager::HomeButtonWithChallenge() {
    AdManager::get().Pace(RemoteInterCounter, RemoteRewardedCounter);
    Kestrio::KSMediation::HideBanner();
    engine::Engine::get().loadScene(1);
    engine::PrefStore::current().setInt("ComeFromChallenge", 1);
}

void UIManager::UpdateTotalDiamondText(int32_t amount) {
    if (totalDiamondText) {
        totalDiamondText->setText(std::to_string(amount));
    }
}

void UIManager::OpenWinPanel() {
    // The win panel with its stars and reward comes with the game screen's panels.
}

void UIManager::OpenLosePanel() {
    // The lose panel with its revive comes with the game screen's panels.
}

void UIManager::GiveDiamond(int32_t /*amount*/, const engine::Vec3& /*from*/) {
    // The diamond flight and the balance it pays into come with the reward screen.
}

}  // namespace game
