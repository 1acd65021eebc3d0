/*
 * Runs a small shooting range in which the tower and its targets act on each other through the
 * tower's damageables list. FireWeapon picks a living target and launches the bolt, then onFrame
 * flies it and deals the damage on arrival. A killed target leaves the list until a delayed call
 * stands it up and adds it again.
 */
#include "scenes/showcase/ShowcaseTower.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/resources/ContentReader.h"
#include "engine/ui/WorldText.h"
#include "scenes/showcase/ShowcaseStations.h"

namespace scenes {

using engine::Vec3;

void ShowcaseTarget::onCreate() {
    setHealth(fullHealth);
}

void ShowcaseTarget::KillMe() {
    ++deaths;
    transform().setLocalScale(Vec3(1, 0.15f, 1));
    if (ShowcaseTower* t = tower.get()) {
        // Not CheckIfTargetIsDead: the dead flag is set only after this returns.
        t->RemoveMeFromList(this);
    }
    // A shooting range stands its targets up again; the base never revives, so this does.
    delayCall(respawnSeconds, [this] { standUp(); });
}

void ShowcaseTarget::onEnable() {
    if (amIDead) {
        standUp();
    }
}

void ShowcaseTarget::standUp() {
    // Cleared before the target rejoins the list, because FireWeapon skips entries that are still
    // marked dead.
    amIDead = false;
    setHealth(fullHealth);
    transform().setLocalScale(Vec3(1, 1, 1));
    if (ShowcaseTower* t = tower.get()) {
        t->AddMeToList(this);
    }
}

void ShowcaseTower::FireWeapon() {
    for (const auto& d : damageables) {
        if (auto* t = dynamic_cast<ShowcaseTarget*>(d.get()); t && !t->amIDead) {
            aim_ = t;
            break;
        }
    }
    if (!aim_ || !bolt) {
        return;
    }
    isFiring = true;
    flown_ = 0.0f;
    bolt->setActive(true);
    ++shots;
}

void ShowcaseTower::onFrame() {
    CombatManager::onFrame();
    if (!isFiring) {
        return;
    }
    ShowcaseTarget* t = aim_.get();
    flown_ += engine::Time::delta();
    // Share of the flight done: 0.05 s into a 0.2 s flight gives 0.25. A long frame can push it
    // past 1, so the position below is clamped to the target.
    const float k = flown_ / boltSeconds;
    const Vec3 from =
        transform().position() + Vec3(0, body ? body->transform().localScale().y : 2, 0);
    if (t && bolt) {
        bolt->transform().setPosition(from + (t->transform().position() - from) * (k < 1 ? k : 1));
    }
    if (k >= 1.0f) {
        isFiring = false;
        if (bolt) {
            bolt->setActive(false);
        }
        if (t) {
            t->GiveMeDamage(damage);
        }
        // Dropped after each flight, so the next shot picks its target from the list afresh.
        aim_ = nullptr;
    }
}

void ShowcaseTower::showLevel() {
    engine::WorldText* t = levelLabel.get();
    if (!t) {
        return;
    }
    std::string text = levelFormat;
    ShowcaseStations::fill(text, "{level}", std::to_string(currentLevel()));
    // To the hundredth: 0.9 - 0.1 in floats would otherwise read 0.79999995.
    const double shown = std::round(static_cast<double>(fireTime) * 100.0) / 100.0;
    ShowcaseStations::fill(text, "{time}", engine::ContentReader::numberText(shown));
    t->setText(text);
}

void ShowcaseTower::OnLevelUpgrade() {
    UpdateFireTime(currentLevel());
    showLevel();
    if (engine::GameObject* b = body.get()) {
        // Level 2 gives a height of 3 and a centre at 1.5, which keeps the foot in place as the
        // body grows.
        const float h = 2.0f + 0.5f * static_cast<float>(currentLevel());
        b->transform().setLocalScale(Vec3(1, h, 1));
        b->transform().setLocalPosition(Vec3(0, h * 0.5f, 0));
    }
}

}  // namespace scenes
