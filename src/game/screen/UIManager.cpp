/*
 * Runs the level screen: it applies the stored settings on creation, answers the buttons, opens
 * the end panels and flies diamond rewards to the balance. Play state and diamond counts live in
 * the GameManager, which is looked up at each use and may be absent. Both kinds of reward share
 * launchDiamond for the image and credit for the balance, but differ in when they credit. Advert
 * and tween callbacks run later, so they check again that the objects they need still exist.
 */
#include "game/screen/UIManager.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Saturating.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/interaction/AudioManager.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/level/RemoteInt.h"
#include "game/screen/AdManager.h"
#include "game/screen/SettingsToggles.h"
#include "kestrio/mediation/KSMediation.h"
#include "kestrio/services/KSEventAnalytics.h"
#include "platform/Haptics.h"

namespace game {

void UIManager::onCreate() {
    // An Instance that is still set is left in place, so a second screen does not displace the
    // first.
    if (!Instance) {
        Instance = this;
    }
    engine::PrefStore& store = engine::PrefStore::current();
    hapticStatus = store.getInt("hapticStatus", 1);
    soundStatus = store.getInt("soundStatus", 1);
    SettingsToggles::showIcon(hapticIcon, hapticStatus == 1 ? hapticOn : hapticOff);
    SettingsToggles::showIcon(soundIcon, soundStatus == 1 ? soundOn : soundOff);
    colorBlindStatus = SettingsToggles::showSwitches(hapticIcon, hapticStatus, soundIcon,
                                                     soundStatus, colorBlindIcon);
    RemoteInterCounter = RemoteInt::get("InterCounter", "3");
    RemoteRewardedCounter = RemoteInt::get("RewardedCounter", "5");
    engine::Log::debug("Inter counter :{}", RemoteInterCounter);
    // The stored settings must be applied here, as the toggles only act on a tap. Any status but 0
    // counts as on in these two calls, while the icons ask for exactly 1; the two agree because
    // the toggles store only 0 or 1.
    engine::Engine::get().module<engine::AudioSystem>().setPaused(soundStatus == 0);
    platform::Haptics::setEnabled(hapticStatus != 0);
}

void UIManager::fadeIn(engine::GameObject& panel) {
    panel.setActive(true);
    if (auto* group = panel.getComponent<engine::CanvasGroup>()) {
        // Starting from zero makes the panel fade in over one second. Unscaled time lets the fade
        // run even while game time is slowed or stopped, and a panel without a CanvasGroup just
        // appears at once.
        group->setAlpha(0);
        engine::Tweens::fade(*group, 1.0f, 1.0f).setUnscaled();
    }
}

void UIManager::PlayArea() {
    if (mainMenu) {
        mainMenu->setActive(false);
    }
    if (GameManager* gm = GameManager::Instance.get()) {
        gm->_gameState = GameState::Started;
    }
    Kestrio::KSEventAnalytics::NewProgressionEvent(
        platform::ProgressionStatus::Start,
        LevelManager::levelNumber(engine::PrefStore::current().getInt("currentLevelText", 0)));
}

void UIManager::SettingsButton() {
    SettingsToggles::toggleArea(settingsStatus, settingsArea, settingsAreaAnimator);
}

void UIManager::HomeButton() {
    // The banner is hidden explicitly before leaving for the main menu, which is scene 1.
    Kestrio::KSMediation::HideBanner();
    engine::Engine::get().loadScene(1);
}

void UIManager::HapticButton() {
    SettingsToggles::toggleHaptic(hapticStatus, hapticIcon, hapticOn, hapticOff);
}

void UIManager::SoundButton() {
    SettingsToggles::toggleSound(soundStatus, soundIcon, soundOn, soundOff);
}

void UIManager::ColorBlindButton() {
    SettingsToggles::toggleColorBlind(colorBlindStatus, colorBlindIcon);
}

void UIManager::PrivacyButton() {
    SettingsToggles::openPrivacyPage(privacyPolicyUrl);
}

void UIManager::ReviveGame() {
    GameManager* gm = GameManager::Instance.get();
    // With no advert ready the player gets an alert and the lose panel stays open, so the revive
    // can be tried again.
    if (!Kestrio::KSMediation::IsRewardedReady()) {
        if (gm) {
            gm->MakeAdNotReadyAlert();
        }
        return;
    }
    engine::Ref<UIManager> self(this);
    Kestrio::KSMediation::ShowRewarded(
        [self](bool earned) {
            // The GameManager is fetched anew because the scene may have changed during the
            // advert. Unless the reward was earned and both objects still exist, nothing is
            // changed.
            GameManager* gm = GameManager::Instance.get();
            if (!earned || !self || !gm) {
                return;
            }
            gm->_gameState = GameState::Started;
            if (gm->isChallengeLevel) {
                // The remaining time goes up and the passed time goes down by the same amount,
                // which keeps the two in step: 0 left and 60 passed become 10 left and 50 passed.
                gm->MoveSecond += kReviveAmount;
                gm->passingTime = engine::Saturating::add(gm->passingTime, -kReviveAmount);
            } else {
                // This counter grows as moves are used, so taking 10 off gives 10 moves back: 25
                // used become 15. The caption does not follow by itself and is refreshed next.
                gm->MoveCounter = engine::Saturating::add(gm->MoveCounter, -kReviveAmount);
                gm->UpdateMoveText();
            }
            if (self->losePanel) {
                self->losePanel->setActive(false);
            }
            if (self->levelProgressArea) {
                self->levelProgressArea->setActive(true);
            }
        },
        "ReviveRewardedAd");
}

void UIManager::UpdateProgressBar(float ratio) {
    GameManager* gm = GameManager::Instance.get();
    // Once the level is won or lost the bar freezes at its last fill.
    if (!levelProgressBar ||
        (gm && (gm->_gameState == GameState::GameOver || gm->_gameState == GameState::Win))) {
        return;
    }
    // The frame time serves as the share of the remaining gap to close, so the bar eases towards
    // the ratio. From 0.5 towards 1.0, a frame of 0.02 seconds gives 0.51. The upper clamp keeps a
    // very long frame from carrying the fill past its target.
    float t = std::clamp(engine::Time::delta(), 0.0f, 1.0f);
    float fill = levelProgressBar->fillAmount();
    levelProgressBar->setFillAmount(fill + (ratio - fill) * t);
}

void UIManager::RestartTheScene() {
    AdManager::get().Pace(RemoteInterCounter, RemoteRewardedCounter);
    platform::Haptics::play(platform::HapticPattern::Selection);
    // Tweens are stopped before the reload, so none goes on moving objects of the scene being
    // left.
    engine::Tweens::system().killAll();
    engine::Engine& e = engine::Engine::get();
    e.loadScene(e.activeSceneIndex());
}

void UIManager::HomeButtonWithChallenge() {
    AdManager::get().Pace(RemoteInterCounter, RemoteRewardedCounter);
    Kestrio::KSMediation::HideBanner();
    engine::Engine::get().loadScene(1);
    // The stored flag carries the player's origin across the scene change, so the menu can open on
    // the challenge map.
    engine::PrefStore::current().setInt("ComeFromChallenge", 1);
}

void UIManager::UpdateTotalDiamondText(int32_t amount) {
    if (totalDiamondText) {
        totalDiamondText->setText(std::to_string(amount));
    }
    GameManager* gm = GameManager::Instance.get();
    if (collectedDiamondTextOnWinPanel && gm) {
        // The win panel shows what this level brought in, taken from the GameManager, and not the
        // total balance passed as the amount.
        collectedDiamondTextOnWinPanel->setText(std::to_string(gm->collectedDiamond));
    }
}

void UIManager::OpenWinPanel() {
    AudioManager::Play(AudioManager::kWin);
    if (levelProgressArea) {
        levelProgressArea->setActive(false);
    }
    if (winEmoji && !winSprites.empty()) {
        // An empty list is ruled out first, as it has no index to draw. The size is passed as the
        // upper bound, so the draw relies on that bound being exclusive.
        winEmoji->sprite = winSprites[static_cast<size_t>(
            engine::Random::range(0, static_cast<int>(winSprites.size())))];
    }
    if (winPanel) {
        fadeIn(*winPanel);
    }
}

void UIManager::OpenLosePanel() {
    AudioManager::Play(AudioManager::kLose);
    if (levelProgressArea) {
        levelProgressArea->setActive(false);
    }
    if (losePanel) {
        fadeIn(*losePanel);
    }
}

// Both reward paths end here. Without a GameManager nothing is added or stored.
void UIManager::credit(int32_t amount) {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) {
        return;
    }
    gm->MoneyAdd(amount);
    // A balance near the integer limit stays at the limit instead of wrapping to a negative
    // number, and the new total is stored straight away.
    gm->totalDiamond = engine::Saturating::add(gm->totalDiamond, amount);
    engine::PrefStore::current().setInt("totalDiamond", gm->totalDiamond);
}

engine::GameObject* UIManager::launchDiamond(const engine::Vec3& from) {
    engine::Camera* cam = engine::Camera::main();
    // Callers must handle null, which means that no image can fly, not that the reward is lost.
    if (!diamondTemplateInCanvas || !cam) {
        return nullptr;
    }
    engine::Transform* parent = gameMenu ? &gameMenu->transform() : &transform();
    engine::GameObject* d = engine::Engine::get().clone(*diamondTemplateInCanvas, parent);
    d->setActive(true);
    // The projected x and y serve directly as the image's position, and the camera depth is
    // replaced by 0.
    engine::Vec3 p = cam->worldToScreenPoint(from);
    d->transform().setPosition(engine::Vec3(p.x, p.y, 0));
    return d;
}

void UIManager::GiveDiamond(int32_t amount, const engine::Vec3& from) {
    engine::GameObject* d = launchDiamond(from);
    // The label is expected on the template's first child; without one the image flies unlabelled.
    if (d && d->transform().childCount() > 0) {
        if (auto* label = d->transform().child(0)->gameObject().getComponent<engine::Text>()) {
            label->setText("X" + std::to_string(amount));
        }
    }
    // Credited before the flight, so leaving the screen while the image is in the air does not
    // lose the reward. Only the displayed balance waits for the landing.
    credit(amount);
    if (!d || !diamondBaseImage) {
        // Nothing to fly: show the balance at once.
        if (d) {
            engine::Engine::get().destroy(d);
        }
        if (GameManager* gm = GameManager::Instance.get()) {
            UpdateTotalDiamondText(gm->totalDiamond);
        }
        return;
    }
    // Held as Refs because the image or the screen may be gone when the tween completes a second
    // later.
    engine::Ref<engine::GameObject> flying(d);
    engine::Ref<UIManager> self(this);
    engine::Tweens::move(d->transform(), diamondBaseImage->transform().position(), 1.0f)
        .ease(engine::Ease::OutSine)
        .onComplete([flying, self] {
            AudioManager::Play(AudioManager::kCoin);
            GameManager* gm = GameManager::Instance.get();
            if (self && gm) {
                self->UpdateTotalDiamondText(gm->totalDiamond);
            }
            if (flying) {
                engine::Engine::get().destroy(flying.get());
            }
        });
}

void UIManager::CreateAndMoveDiamondImage(const engine::Vec3& diamondWorldPoint) {
    engine::GameObject* d = launchDiamond(diamondWorldPoint);
    engine::Ref<engine::GameObject> flying(d);
    engine::Ref<UIManager> self(this);
    // One landing routine serves both the finished flight and the case where nothing can fly, so
    // the diamond is credited in the same way on either path.
    auto land = [flying, self] {
        AudioManager::Play(AudioManager::kCoin);
        if (self) {
            // Credited before the total is read, so the text already includes this diamond.
            self->credit(1);
            if (GameManager* gm = GameManager::Instance.get()) {
                self->UpdateTotalDiamondText(gm->totalDiamond);
            }
        }
        if (flying) {
            engine::Engine::get().destroy(flying.get());
        }
    };
    // Without an image or a balance icon to fly to, the diamond lands at once, and land() also
    // removes an image that was made but has no target.
    if (!d || !diamondBaseImage) {
        land();
        return;
    }
    engine::Tweens::move(d->transform(), diamondBaseImage->transform().position(), 0.5f)
        .ease(engine::Ease::OutSine)
        .onComplete(land);
}

}  // namespace game
