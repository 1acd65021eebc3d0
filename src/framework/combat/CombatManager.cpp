/*
 * Keeps a list of targets from other sides and calls FireWeapon on a timer while the level is
 * started. Each check first drops destroyed targets, then advances the timer if a shot is
 * possible. Adding a target fills the timer, so the wait applies between shots and not before the
 * first.
 */
#include "framework/combat/CombatManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "framework/kit/LevelPlay.h"

namespace framework {

namespace {
constexpr float kFastestFireTime = 0.1f;
}

void CombatManager::onFirstFrame() {
    canFire = true;
    startFireTime = fireTime;
}

void CombatManager::onFrame() {
    if (LevelPlay::isStarted() && canFire) {
        fireCheck();
    }
}

void CombatManager::fireCheck() {
    // A target destroyed with its object is no target any more.
    std::erase_if(damageables, [](const engine::Ref<Damageable>& d) { return !d; });
    // Returning before the timer advances keeps the time already gathered.
    if (isFiring || damageables.empty() || amIDead) {
        return;
    }
    fireTimer += engine::Time::delta();
    if (fireTimer >= fireTime) {
        fireTimer = 0.0f;
        FireWeapon();
    }
}

void CombatManager::AddMeToList(Damageable* d) {
    if (!isOtherSide(d) || d->amINotTargetable) {
        return;
    }
    damageables.emplace_back(d);
    fireTimer = fireTime;
}

void CombatManager::RemoveMeFromList(Damageable* d) {
    if (!isOtherSide(d)) {
        return;
    }
    auto it = std::find(damageables.begin(), damageables.end(), d);
    if (it != damageables.end()) {
        // Erases one entry only, so a target added twice stays listed once.
        damageables.erase(it);
    }
}

void CombatManager::CheckIfTargetIsDead(Damageable* d) {
    if (isOtherSide(d) && d->amIDead) {
        RemoveMeFromList(d);
    }
}

void CombatManager::UpdateFireTime(int32_t level) {
    // Counts from startFireTime, so repeated calls do not add up: from 1.0, level 3 gives 0.7 and
    // level 12 is held at 0.1.
    fireTime = std::max(startFireTime - static_cast<float>(level) * 0.1f, kFastestFireTime);
}

void CombatManager::IncreaseFireTime(float value) {
    // Works on the current fireTime, so calls do add up, a negative value fires faster, and a
    // later UpdateFireTime overwrites the result.
    fireTime = std::max(fireTime + value, kFastestFireTime);
}

}  // namespace framework
