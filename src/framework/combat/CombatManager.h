#pragma once
// A damageable thing that fires at its targets at a steady rate while the level is started: the
// game supplies the shot, this keeps the targets and the timer.

#include <vector>

#include "engine/core/Ref.h"
#include "framework/combat/Damageable.h"

namespace framework {

class EventTrigger;

class CombatManager : public Damageable {
  public:
    std::vector<engine::Ref<Damageable>> damageables;
    // Seconds between shots.
    float fireTime = 1.0f;
    // fireTime as configured, saved on the first frame.
    float startFireTime = 0.0f;
    float fireTimer = 0.0f;
    // Set by the game while a shot is under way; holds the timer.
    bool isFiring = false;
    // Trigger volumes of the game's weapon; nothing here reads them.
    std::vector<engine::Ref<EventTrigger>> eventTriggers;
    float hitRate = 1.0f;
    bool canFire = false;

    // Targets of another side that can be targeted; the first one makes the next check fire.
    void AddMeToList(Damageable* d);
    void RemoveMeFromList(Damageable* d);
    void CheckIfTargetIsDead(Damageable* d);
    // Faster with each level, never below 0.1 s between shots.
    void UpdateFireTime(int32_t level);
    void IncreaseFireTime(float value);
    void SetCanFire(bool on) { canFire = on; }

    virtual void FireWeapon() = 0;

  protected:
    void onFirstFrame() override;
    void onFrame() override;

  private:
    void fireCheck();
    bool isOtherSide(const Damageable* d) const { return d && d->myId != myId; }
};

}  // namespace framework
