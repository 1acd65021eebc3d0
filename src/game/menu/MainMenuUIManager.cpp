#include "game/menu/MainMenuUIManager.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Saturating.h"
#include "engine/prefs/PrefStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kestrio/mediation/KSMediation.h"
#include "platform/Haptics.h"

namespace game {

namespace {
constexpr int kNormalLevelScene = 2;
}

void MainMenuUIManager::onCreate() {
    if (!instance) {
        instance = this;
    }
    engine::PrefStore& store = engine::PrefStore::current();
    CurrentLevelText = store.getInt("currentLevelText", 0);
    totalDiamond = store.getInt("totalDiamond", 0);
    int32_t shown = engine::Saturating::add(CurrentLevelText, 1);
    if (LevelText) {
        LevelText->setText(std::to_string(shown));
    }
    if (GemText) {
        GemText->setText(std::to_string(totalDiamond));
    }
    if (LevelBarFG) {
        LevelBarFG->setFillAmount(static_cast<float>(shown) * kLevelBarStep);
    }
    if (store.getInt("ComeFromChallenge", 0) == 1) {
        ChangeMode(kChallengeTab);
        store.setInt("ComeFromChallenge", 0);
    }
    hapticStatus = store.getInt("hapticStatus", 1);
    soundStatus = store.getInt("soundStatus", 1);
    showSprite(hapticIcon, hapticStatus == 1 ? hapticOn : hapticOff);
    showSprite(soundIcon, soundStatus == 1 ? soundOn : soundOff);
}

void MainMenuUIManager::showSprite(const engine::Ref<engine::Image>& image,
                                   const std::string& sprite) {
    if (image && !sprite.empty()) {
        image->sprite = sprite;
    }
}

void MainMenuUIManager::showTab(engine::Image& tab, const std::string& sprite) const {
    tab.sprite = sprite;
    bool selected = sprite == homeSelected || sprite == challengeSelected;
    tab.setColor(selected ? selectedTint : plainTint);
}

bool MainMenuUIManager::challengeShown() const {
    return panel && !panel->activeSelf();
}

void MainMenuUIManager::ChangeMode(int32_t buttonid) {
    if (buttonid == lastButtonid) {
        return;
    }
    bool homeShown = panel && panel->activeSelf();
    if (homeButton) {
        showTab(*homeButton, homeShown ? home : homeSelected);
    }
    if (challengeButton) {
        showTab(*challengeButton, homeShown ? challengeSelected : challenge);
    }
    if (panel) {
        panel->setActive(!panel->activeSelf());
    }
    if (LevelBar) {
        LevelBar->setActive(!LevelBar->activeSelf());
    }
    lastButtonid = buttonid;
    isChallengeActive = !isChallengeActive;
}

void MainMenuUIManager::SettingsButton() {
    if (settingsStatus != 0) {
        if (settingsAreaAnimator) {
            settingsAreaAnimator->setBool("open", false);
        }
        settingsStatus = 0;
    } else {
        if (settingsArea) {
            settingsArea->setActive(true);
        }
        if (settingsAreaAnimator) {
            settingsAreaAnimator->setBool("open", true);
        }
        settingsStatus = 1;
    }
    platform::Haptics::play(platform::HapticPattern::Selection);
}

void MainMenuUIManager::HapticButton() {
    engine::PrefStore& store = engine::PrefStore::current();
    if (hapticStatus == 1) {
        platform::Haptics::setEnabled(false);
        showSprite(hapticIcon, hapticOff);
        hapticStatus = 0;
        store.setInt("hapticStatus", 0);
        return;
    }
    platform::Haptics::setEnabled(true);
    showSprite(hapticIcon, hapticOn);
    hapticStatus = 1;
    store.setInt("hapticStatus", 1);
    platform::Haptics::play(platform::HapticPattern::Selection);
}

void MainMenuUIManager::SoundButton() {
    bool on = soundStatus != 1;
    engine::Engine::get().module<engine::AudioSystem>().setPaused(!on);
    showSprite(soundIcon, on ? soundOn : soundOff);
    soundStatus = on ? 1 : 0;
    engine::PrefStore::current().setInt("soundStatus", soundStatus);
    platform::Haptics::play(platform::HapticPattern::Selection);
}

void MainMenuUIManager::PrivacyButton() {
    if (privacyPolicyUrl.empty()) {
        engine::Log::warn("No privacy policy address is configured.");
        return;
    }
    engine::Application::openUrl(privacyPolicyUrl);
}

void MainMenuUIManager::PlayButton() {
    Kestrio::KSMediation::ShowBanner("default");
    engine::Engine::get().loadScene(kNormalLevelScene);
}

void MainMenuUIManager::DecreaseDiamond(int32_t amount) {
    totalDiamond = engine::Saturating::add(totalDiamond, -amount);
    engine::PrefStore::current().setInt("totalDiamond", totalDiamond);
    if (GemText) {
        GemText->setText(std::to_string(totalDiamond));
    }
}

void MainMenuUIManager::MakeAdNotReadyAlert() {
    if (!adnotready) {
        return;
    }
    engine::Text& label = *adnotready;
    label.gameObject().setActive(true);
    engine::Tweens::killTarget(&label);
    engine::Tweens::killTarget(&label.transform());
    label.setAlpha(1);
    engine::Transform& t = label.transform();
    engine::Vec3 p = t.localPosition();
    t.setLocalPosition(engine::Vec3(p.x, 0, p.z));
    engine::Tweens::fade(label, 0.0f, 2.0f);
    engine::Tweens::moveLocalY(t, 150.0f, 2.0f);
}

}  // namespace game
