#pragma once
// Relays the game's progression events to the analytics service.

#include <string_view>

#include "platform/Analytics.h"

namespace Kestrio {

class KSEventAnalytics {
  public:
    static void NewProgressionEvent(platform::ProgressionStatus status, std::string_view level);
};

}  // namespace Kestrio
