/*
 * Builds colon-separated event ids and hands design and advert events straight to
 * platform::Analytics, keeping no state.
 */
#include "kestrio/services/KSAnalytics.h"

namespace Kestrio {

std::string KSAnalytics::CreateEventId(std::initializer_list<std::string_view> parts) {
    std::string id;
    for (std::string_view p : parts) {
        // Tests the text so far, not the position, so leading empty parts leave no colon but later
        // ones do: "", "a", "", "b" gives a::b.
        if (!id.empty()) {
            id += ':';
        }
        id += p;
    }
    return id;
}

void KSAnalytics::NewDesignEvent(std::string_view eventId, std::optional<float> value) {
    platform::Analytics::design(eventId, nullptr, value);
}

void KSAnalytics::NewDesignEvent(std::string_view eventId, const nlohmann::json& fields,
                                 std::optional<float> value) {
    platform::Analytics::design(eventId, fields, value);
}

void KSAnalytics::NewAdEvent(platform::AdAction adAction, std::string_view adType,
                             std::string_view adSdkName, std::string_view adPlacement) {
    platform::Analytics::ad(adAction, adType, adSdkName, adPlacement);
}

}  // namespace Kestrio
