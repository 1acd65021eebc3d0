#pragma once
// Sends every pooled object that is out back to its pool when its station is switched off:
// spawned objects live at the scene's root, outside the station, and would otherwise keep
// falling with no kill zone to catch them.

#include "engine/core/Component.h"

namespace scenes {

class PoolSweeper : public engine::ComponentOf<PoolSweeper> {
  public:
    // Pooled objects out right now.
    static int activeCount();

  protected:
    void onDisable() override;
};

}  // namespace scenes
