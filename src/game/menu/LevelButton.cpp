/*
 * Turns a map button's state into what the player sees, starts its challenge, and sells the level
 * while it is locked. The ground manager fills in state and price during its own creation, and the
 * first frame here draws from them. A purchase spends diamonds through the UI manager or waits for
 * a rewarded advert; both ways end in unlock, which writes to the ground manager's list and has it
 * mark the buttons again.
 */
#include "game/menu/LevelButton.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "framework/utility/Extensions.h"
#include "game/menu/MainMenuGroundManager.h"
#include "game/menu/MainMenuUIManager.h"
#include "kestrio/mediation/KSMediation.h"

namespace game {

void LevelButton::onFirstFrame() {
    manager = MainMenuUIManager::instance.get();
    groundManager = MainMenuGroundManager::instance.get();
    if (purchaseButton) {
        if (engine::Canvas* canvas =
                framework::Extensions::GetCanvas(purchaseButton->transform())) {
            canvas->eventCamera = engine::Camera::main();
        }
    }
    if (isActive && starsParent) {
        int n = std::min(starCount, starsParent->childCount());
        for (int i = 0; i < n; ++i) {
            starsParent->child(i)->gameObject().setActive(true);
        }
    }
    showState();
}

engine::GameObject* LevelButton::purchaseParent() const {
    if (!purchaseButton) {
        return nullptr;
    }
    engine::Transform* parent = purchaseButton->transform().parent();
    return parent ? &parent->gameObject() : nullptr;
}

void LevelButton::showState() {
    if (lockIcon) {
        lockIcon->setActive(!isActive);
    }
    if (starPlaces) {
        starPlaces->setActive(isActive);
    }
    if (completedMark) {
        completedMark->setActive(isActive && isCompleted);
    }
}

void LevelButton::Tapped() {
    if (!isActive) {
        return;
    }
    // The stored index is 0-based, so level 1 stores 0.
    engine::PrefStore::current().setInt("ChallengeLevel", ReferenceIndex);
    engine::Engine::get().loadSceneInBackground(kChallengeScene);
    engine::Transform& t = transform();
    if (t.childCount() == 0) {
        Kestrio::KSMediation::ShowBanner("default");
        return;
    }
    engine::Tweens::moveLocalY(*t.child(0), 0.0f, kPressSeconds)
        .loops(2, engine::LoopType::Yoyo)
        .onComplete([] { Kestrio::KSMediation::ShowBanner("default"); });
}

void LevelButton::purchaseLevel() {
    if (!manager) {
        manager = MainMenuUIManager::instance.get();
    }
    if (!groundManager) {
        groundManager = MainMenuGroundManager::instance.get();
    }
    if (!manager) {
        return;
    }
    // An exact balance buys: 600 diamonds cover a price of 600 and leave 0, while 599 falls
    // through to the advert.
    if (manager->totalDiamond >= neededGem) {
        // Spending comes first, because unlock relabels the prices from the balance that is left.
        manager->DecreaseDiamond(neededGem);
        unlock();
    } else if (Kestrio::KSMediation::IsRewardedReady()) {
        // The advert's result can arrive after this button is gone, so the callback holds a Ref
        // and tests it.
        engine::Ref<LevelButton> self(this);
        Kestrio::KSMediation::ShowRewarded(
            [self](bool earned) {
                if (earned && self) {
                    self->unlock();
                }
            },
            kRewardedPlacement);
    } else {
        manager->MakeAdNotReadyAlert();
    }
}

void LevelButton::unlock() {
    isActive = true;
    MainMenuGroundManager* map = groundManager.get();
    if (!map) {
        // With no map, only this button's look changes and nothing is stored.
        showState();
        return;
    }
    // A negative index is raised to 0 before the cast, which would otherwise turn it into a huge
    // unsigned number.
    size_t i = static_cast<size_t>(std::max(ReferenceIndex, 0));
    if (i < map->ActiveLevels.size()) {
        map->ActiveLevels[i] = 1;
    }
    map->SaveActiveLevels();
    map->CheckEnoughGem();
    map->CheckButtonsActive();
}

}  // namespace game
