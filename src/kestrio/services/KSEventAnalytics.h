#pragma once
// Relays the game's progression events to the analytics service, and design events with
// parameter maps to the second one.

#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/Analytics.h"

namespace Kestrio {

class KSEventAnalytics {
  public:
    static void NewProgressionEvent(platform::ProgressionStatus status, std::string_view level);
    // One design event with a map of parameters, for the second analytics service.
    static void SendDesignEventDictio(std::string_view eventId,
                                      const nlohmann::ordered_json& parameters, float value);
};

}  // namespace Kestrio
