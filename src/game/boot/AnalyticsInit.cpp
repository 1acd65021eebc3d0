/*
 * Hands this component's creation on to the platform analytics client.
 */
#include "game/boot/AnalyticsInit.h"

#include "platform/Analytics.h"

namespace game {

void AnalyticsInit::onCreate() {
    platform::Analytics::initialize();
}

}  // namespace game
