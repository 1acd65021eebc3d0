#pragma once
// The second analytics service the SDK reports to: design events carrying a map of parameters,
// journalled to events.jsonl in the data folder, one JSON object per line with its keys in the
// order they were given. Tests install a recorder instead.

#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

class EventAnalytics {
  public:
    static constexpr const char* kJournalName = "events.jsonl";
    using Recorder = std::function<void(const nlohmann::ordered_json&)>;

    // {"ts":..., "event_id":..., "params":{...}, "value":...}
    static void design(std::string_view eventId, const nlohmann::ordered_json& params,
                       float value);
    // Null: the journal in the data folder (opened on the first event).
    static void setRecorder(Recorder recorder);
    static void reset();
};

}  // namespace platform
