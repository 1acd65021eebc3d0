#include "framework/combat/Levelable.h"

#include "engine/math/Saturating.h"

namespace framework {

void Levelable::setCurrentLevel(int32_t level) {
    _currentLevel = level;
    OnLevelUpgrade();
}

void Levelable::UpdateMyLevel(int32_t value) {
    if (_currentLevel < maxLevel) {
        _currentLevel = engine::Saturating::add(_currentLevel, value);
        OnLevelUpgrade();
    }
}

void Levelable::ManualSetLevel(int32_t level) {
    // Steps after the maximum would change nothing, so the walk stops there.
    for (int32_t i = 0; i < level && CheckCanUpdateLevel(); ++i) {
        UpdateMyLevel(1);
    }
}

}  // namespace framework
