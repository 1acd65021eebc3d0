/*
 * Loads the menu's stored numbers at creation, draws them, and then answers the buttons. Level,
 * balance and toggle states are held in fields that later calls use, and spending writes the
 * balance back at once. Tabs work by flipping what is on show rather than by setting it, so the
 * panel's active state and the last tab id have to move together. The settings buttons hand their
 * state to SettingsToggles.
 */
#include "game/menu/MainMenuUIManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Saturating.h"
#include "engine/prefs/PrefStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screen/SettingsToggles.h"
#include "kestrio/mediation/KSMediation.h"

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
    // The stored count starts at 0 and the screen at 1: a stored 9 shows level 10 and fills 10
    // times 0.0065, or 0.065, of the bar.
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
        // Cleared once used, so the next opening of the menu starts on the home tab unless the
        // flag is set again.
        store.setInt("ComeFromChallenge", 0);
    }
    hapticStatus = store.getInt("hapticStatus", 1);
    soundStatus = store.getInt("soundStatus", 1);
    SettingsToggles::showIcon(hapticIcon, hapticStatus == 1 ? hapticOn : hapticOff);
    SettingsToggles::showIcon(soundIcon, soundStatus == 1 ? soundOn : soundOff);
    colorBlindStatus = SettingsToggles::showSwitches(hapticIcon, hapticStatus, soundIcon,
                                                     soundStatus, colorBlindIcon);
}

void MainMenuUIManager::showTab(engine::Image& tab, const std::string& sprite) const {
    tab.sprite = sprite;
    // The tint follows from the picture's name, so the plain and selected names must differ for
    // the tints to tell the tabs apart.
    bool selected = sprite == homeSelected || sprite == challengeSelected;
    tab.setColor(selected ? selectedTint : plainTint);
}

bool MainMenuUIManager::challengeShown() const {
    return panel && !panel->activeSelf();
}

void MainMenuUIManager::ChangeMode(int32_t buttonid) {
    // A second press on the same tab must stop here, because the flips below would switch to the
    // other page.
    if (buttonid == lastButtonid) {
        return;
    }
    // Taken before the panel flips: a visible home panel means the challenge tab is about to be
    // selected.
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
    SettingsToggles::toggleArea(settingsStatus, settingsArea, settingsAreaAnimator);
}

void MainMenuUIManager::HapticButton() {
    SettingsToggles::toggleHaptic(hapticStatus, hapticIcon, hapticOn, hapticOff);
}

void MainMenuUIManager::SoundButton() {
    SettingsToggles::toggleSound(soundStatus, soundIcon, soundOn, soundOff);
}

void MainMenuUIManager::ColorBlindButton() {
    SettingsToggles::toggleColorBlind(colorBlindStatus, colorBlindIcon);
}

void MainMenuUIManager::PrivacyButton() {
    SettingsToggles::openPrivacyPage(privacyPolicyUrl);
}

void MainMenuUIManager::PlayButton() {
    Kestrio::KSMediation::ShowBanner("default");
    engine::Engine::get().loadScene(kNormalLevelScene);
}

void MainMenuUIManager::DecreaseDiamond(int32_t amount) {
    // The amount is not compared with the balance here; purchaseLevel does that first.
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
    // Tweens left from an earlier alert are stopped on both the label and its transform before the
    // reset, or they would go on changing the values set here.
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
