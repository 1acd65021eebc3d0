#pragma once
// The SDK's analytics facade: design and advert events on the analytics service, with the
// SDK's event id convention (parts joined by ":").

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/Analytics.h"

namespace Kestrio {

class KSAnalytics {
  public:
    static std::string CreateEventId(std::initializer_list<std::string_view> parts);
    static void NewDesignEvent(std::string_view eventId, std::optional<float> value = std::nullopt);
    static void NewDesignEvent(std::string_view eventId, const nlohmann::json& fields,
                               std::optional<float> value = std::nullopt);
    static void NewAdEvent(platform::AdAction adAction, std::string_view adType,
                           std::string_view adSdkName, std::string_view adPlacement);
};

}  // namespace Kestrio
