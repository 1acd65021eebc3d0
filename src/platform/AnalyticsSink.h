#pragma once
// Where finished analytics events go: the journal file, or a recorder in tests. Each event is a
// JSON object that already carries its "ts" and "type" fields.

#include <nlohmann/json.hpp>

namespace platform {

class AnalyticsSink {
  public:
    virtual ~AnalyticsSink() = default;
    virtual void write(const nlohmann::json& event) = 0;
};

}  // namespace platform
