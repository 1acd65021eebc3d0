#pragma once
// Starts the analytics client (and with it the remote configuration) as the game launches.

#include "engine/core/Component.h"

namespace game {

class AnalyticsInit : public engine::ComponentOf<AnalyticsInit> {
  protected:
    void onCreate() override;
};

}  // namespace game
