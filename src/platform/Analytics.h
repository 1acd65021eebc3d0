#pragma once
// The analytics service client: progression, design and advert events, journalled to
// analytics.jsonl in the data folder (or to any installed sink). Starting it also starts the
// remote configuration fetch.
//
// Events reported before initialize() are held in memory (up to kMaxQueued) and written, in
// order and with their original timestamps, when it is called; the "init" line follows them.

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/AnalyticsSink.h"

namespace platform {

enum class ProgressionStatus { Start, Complete, Fail };

enum class AdAction {
    Clicked,
    Show,
    FailedShow,
    RewardReceived,
    Request,
    Loaded,
    Dismissed,
    Impression
};

class Analytics {
  public:
    static constexpr const char* kJournalName = "analytics.jsonl";
    // Beyond this many events waiting for initialize(), new ones are dropped with a warning.
    static constexpr std::size_t kMaxQueued = 1000;

    // A second call does nothing. Without an installed sink, opens the journal in the data folder.
    static void initialize();
    static bool isInitialized();

    static void progression(ProgressionStatus status, std::string_view level);
    // fields: a JSON object of extra values (anything else is dropped with a warning); the
    // value is left out when absent or not finite.
    static void design(std::string_view eventId, const nlohmann::json& fields = nullptr,
                       std::optional<float> value = std::nullopt);
    static void design(std::string_view eventId, float value);
    static void ad(AdAction action, std::string_view adType, std::string_view network,
                   std::string_view placement);
    // Reported by the app-events client on every start and return to the foreground.
    static void appActivation();

    // Null: the journal in the data folder, opened at initialize().
    static void setSink(std::shared_ptr<AnalyticsSink> sink);
    static std::size_t queuedCount();
    // Forgets everything: not initialised, no sink, nothing queued.
    static void reset();

    static std::string_view name(ProgressionStatus status);
    static std::string_view name(AdAction action);
};

}  // namespace platform
