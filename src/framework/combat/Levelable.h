#pragma once
// Something with a level that rises, one step at a time, up to a maximum; the game says what a
// new level does.

#include <cstdint>

#include "engine/core/Component.h"

namespace framework {

class Levelable : public engine::Component {
  public:
    int32_t maxLevel = 0;
    // Where a game starts the level from; nothing here reads it.
    int32_t startLevel = 0;

    int32_t currentLevel() const { return _currentLevel; }
    // Stores the level as given (no bound check) and runs OnLevelUpgrade.
    void setCurrentLevel(int32_t level);

    // Below the maximum: adds `value` (which may carry it past the maximum) and runs
    // OnLevelUpgrade. At or above it: nothing.
    void UpdateMyLevel(int32_t value = 1);
    bool CheckCanUpdateLevel() const { return _currentLevel < maxLevel; }

    virtual void OnLevelUpgrade() = 0;
    // Up to `level` single steps from where the level stands, each running OnLevelUpgrade.
    virtual void ManualSetLevel(int32_t level);

  protected:
    int32_t _currentLevel = 0;
};

}  // namespace framework
