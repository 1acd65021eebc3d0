/*
 * Forwards progression events to platform::Analytics and design events to
 * platform::EventAnalytics, whose ordered JSON keeps the parameters in the order the caller added
 * them.
 */
#include "kestrio/services/KSEventAnalytics.h"

#include "platform/EventAnalytics.h"

namespace Kestrio {

void KSEventAnalytics::NewProgressionEvent(platform::ProgressionStatus status,
                                           std::string_view level) {
    platform::Analytics::progression(status, level);
}

void KSEventAnalytics::SendDesignEventDictio(std::string_view eventId,
                                             const nlohmann::ordered_json& parameters,
                                             float value) {
    platform::EventAnalytics::design(eventId, parameters, value);
}

}  // namespace Kestrio
