#include "framework/combat/Buyable.h"

#include <limits>

#include "engine/math/Saturating.h"
#include "framework/kit/LevelPlay.h"

namespace framework {

bool Buyable::CheckDoIHaveEnoughMoney() const {
    const int32_t* diamonds = LevelPlay::diamonds();
    return diamonds && *diamonds >= myPrice;
}

void Buyable::CheckForUpgrade() {
    if (!CheckDoIHaveEnoughMoney() || currentLevel() >= maxLevel) {
        return;
    }
    int32_t* diamonds = LevelPlay::diamonds();
    *diamonds = engine::Saturating::add(*diamonds, -static_cast<int64_t>(myPrice));
    UpdateMyPrice();
    UpdateMyLevel(1);
}

void Buyable::UpdateMyPrice() {
    // Held at the largest price rather than wrapping round to a negative one nobody could refuse.
    myPrice = engine::Saturating::multiply(myPrice, 2);
}

void Buyable::ManualSetLevel(int32_t level) {
    if (currentLevel() >= maxLevel) {
        return;
    }
    for (int32_t i = 0; i < level; ++i) {
        UpdateMyPrice();
        UpdateMyLevel(1);
        // Once at the maximum with the price at its cap, further steps change nothing.
        if (currentLevel() >= maxLevel &&
            (myPrice == std::numeric_limits<int32_t>::max() ||
             myPrice == std::numeric_limits<int32_t>::min() || myPrice == 0)) {
            return;
        }
    }
}

}  // namespace framework
