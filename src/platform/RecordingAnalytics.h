#pragma once
// Analytics sink for tests: keeps every event in memory, in order.

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/AnalyticsSink.h"

namespace platform {

class RecordingAnalytics : public AnalyticsSink {
  public:
    void write(const nlohmann::json& event) override;
    const std::vector<nlohmann::json>& events() const { return events_; }
    // Events whose "type" field equals the given one.
    std::vector<nlohmann::json> ofType(std::string_view type) const;
    void clear() { events_.clear(); }

  private:
    std::vector<nlohmann::json> events_;
};

}  // namespace platform
