#include "game/screen/UIManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/GameManager.h"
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
    GameManager* gm = GameManager::Instance.get();
    if (collectedDiamondTextOnWinPanel && gm) {
        collectedDiamondTextOnWinPanel->setText(std::to_string(gm->collectedDiamond));
    }
}

void UIManager::OpenWinPanel() {
    // The win panel with its stars and reward comes with the game screen's panels.
}

void UIManager::OpenLosePanel() {
    // The lose panel with its revive comes with the game screen's panels.
}

void UIManager::credit(int32_t amount) {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) {
        return;
    }
    gm->collectedDiamond += amount;
    gm->totalDiamond += amount;
    engine::PrefStore::current().setInt("totalDiamond", gm->totalDiamond);
}

engine::GameObject* UIManager::launchDiamond(const engine::Vec3& from) {
    engine::Camera* cam = engine::Camera::main();
    if (!diamondTemplateInCanvas || !cam) {
        return nullptr;
    }
    engine::Transform* parent = gameMenu ? &gameMenu->transform() : &transform();
    engine::GameObject* d = engine::Engine::get().clone(*diamondTemplateInCanvas, parent);
    d->setActive(true);
    engine::Vec3 p = cam->worldToScreenPoint(from);
    d->transform().setPosition(engine::Vec3(p.x, p.y, 0));
    return d;
}

void UIManager::GiveDiamond(int32_t amount, const engine::Vec3& from) {
    engine::GameObject* d = launchDiamond(from);
    if (d && d->transform().childCount() > 0) {
        if (auto* label = d->transform().child(0)->gameObject().getComponent<engine::Text>()) {
            label->setText("X" + std::to_string(amount));
        }
    }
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
    engine::Ref<engine::GameObject> flying(d);
    engine::Ref<UIManager> self(this);
    engine::Tweens::move(d->transform(), diamondBaseImage->transform().position(), 1.0f)
        .ease(engine::Ease::OutSine)
        .onComplete([flying, self] {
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
    auto land = [flying, self] {
        if (self) {
            self->credit(1);
            if (GameManager* gm = GameManager::Instance.get()) {
                self->UpdateTotalDiamondText(gm->totalDiamond);
            }
        }
        if (flying) {
            engine::Engine::get().destroy(flying.get());
        }
    };
    if (!d || !diamondBaseImage) {
        land();
        return;
    }
    engine::Tweens::move(d->transform(), diamondBaseImage->transform().position(), 0.5f)
        .ease(engine::Ease::OutSine)
        .onComplete(land);
}

}  // namespace game
