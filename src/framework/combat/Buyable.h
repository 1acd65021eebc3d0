#pragma once
// A levelable thing whose next level is bought with the diamonds collected in the level, at a
// price that doubles per level. A purchase the balance cannot pay leaves everything as it was.

#include <cstdint>

#include "framework/combat/Levelable.h"

namespace framework {

class Buyable : public Levelable {
  public:
    // The price of the next level.
    int32_t myPrice = 0;

    // The level's collected diamonds cover myPrice (never while no level is in play).
    bool CheckDoIHaveEnoughMoney() const;
    // Pays myPrice and buys one level when the balance covers it and the maximum is not reached.
    void CheckForUpgrade();
    virtual void UpdateMyPrice();
    // Restores a saved level without paying: `level` steps, each doubling the price (also those
    // past the maximum) and raising the level.
    void ManualSetLevel(int32_t level) override;
};

}  // namespace framework
