#pragma once
// The showcase's tower and its targets: a combat manager that shoots one visible bolt at a time
// at the first target in its list, faster with each level, and targets that die after a few hits
// and stand up again a moment later.

#include <string>

#include "engine/core/Ref.h"
#include "framework/combat/CombatManager.h"
#include "framework/combat/Damageable.h"

namespace engine {
class GameObject;
class WorldText;
}  // namespace engine

namespace scenes {

class ShowcaseTower;

class ShowcaseTarget : public engine::ComponentOf<ShowcaseTarget, framework::Damageable> {
  public:
    float fullHealth = 3.0f;
    float respawnSeconds = 1.5f;
    engine::Ref<ShowcaseTower> tower;
    int deaths = 0;

    void OnLevelUpgrade() override {}
    void KillMe() override;

  protected:
    void onCreate() override;
    // A target whose stand-up was cut short by switching stations stands up on return.
    void onEnable() override;

  private:
    void standUp();
};

class ShowcaseTower : public engine::ComponentOf<ShowcaseTower, framework::CombatManager> {
  public:
    // The bolt flown at the target, and how long a flight takes.
    engine::Ref<engine::GameObject> bolt;
    float boltSeconds = 0.2f;
    float damage = 1.0f;
    int shots = 0;
    // How much taller each level makes the tower.
    engine::Ref<engine::GameObject> body;
    // "Level {level}: a shot every {time} s", shown as the level changes.
    engine::Ref<engine::WorldText> levelLabel;
    std::string levelFormat;

    void FireWeapon() override;
    void OnLevelUpgrade() override;
    void KillMe() override {}

  protected:
    void onEnable() override { showLevel(); }
    void onFrame() override;

  private:
    void showLevel();

    engine::Ref<ShowcaseTarget> aim_;
    float flown_ = 0.0f;
};

}  // namespace scenes
