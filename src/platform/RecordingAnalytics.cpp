/*
 * Appends a copy of each event to one list and filters that list by type, keeping the order of
 * writing.
 */
#include "platform/RecordingAnalytics.h"

namespace platform {

void RecordingAnalytics::write(const nlohmann::json& event) {
    events_.push_back(event);
}

std::vector<nlohmann::json> RecordingAnalytics::ofType(std::string_view type) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : events_) {
        auto it = e.find("type");
        // The string check must come first: get_ref throws on a value of another type.
        if (it != e.end() && it->is_string() && it->get_ref<const std::string&>() == type) {
            out.push_back(e);
        }
    }
    return out;
}

}  // namespace platform
