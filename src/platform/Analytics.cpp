/*
 * The reporting methods build a JSON object of fields and pass it to record(), which stamps it and
 * either writes it to the sink or queues it. initialize() settles the sink, empties the queue into
 * it and then starts the remote configuration fetch. Sink, queue and flags live in one shared
 * state, which reset() replaces as a whole.
 */
#include "platform/Analytics.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/DataDir.h"
#include "engine/core/Log.h"
#include "platform/AnalyticsJournal.h"
#include "platform/RemoteConfig.h"

namespace platform {
namespace {

using nlohmann::json;

// Once initialized is true, sink is not null; initialize() and setSink() both keep this, and
// record() relies on it when it writes without a check.
struct AnalyticsState {
    bool initialized = false;
    std::shared_ptr<AnalyticsSink> sink;
    std::vector<json> queued;
    bool warnedFull = false;
};
AnalyticsState& state() {
    static AnalyticsState s;
    return s;
}

// ISO-8601 UTC with milliseconds, e.g. 2024-05-01T09:30:00.125Z.
std::string utcNow() {
    auto now = std::chrono::system_clock::now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // One millisecond count supplies both parts, so they cannot disagree: 1714555800125 splits
    // into 1714555800 seconds and 125 ms. Reading the clock twice could straddle a second.
    std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", tm.tm_year + 1900,
                       tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms % 1000);
}

void record(std::string_view type, json fields) {
    json event = json::object();
    event["ts"] = utcNow();
    event["type"] = type;
    // Copied after ts and type, so a field with either name would replace the stamp. The callers
    // in this file use neither name.
    for (auto& [key, value] : fields.items()) {
        event[key] = std::move(value);
    }
    AnalyticsState& s = state();
    if (s.initialized) {
        s.sink->write(event);
        return;
    }
    if (s.queued.size() >= Analytics::kMaxQueued) {
        // One warning covers the whole run of dropped events; initialize() arms it again.
        if (!s.warnedFull) {
            engine::Log::warn(
                "Analytics is not initialised and already holds {} events; dropping new ones",
                Analytics::kMaxQueued);
            s.warnedFull = true;
        }
        return;
    }
    s.queued.push_back(std::move(event));
}

}  // namespace

void Analytics::initialize() {
    AnalyticsState& s = state();
    if (s.initialized) {
        engine::Log::debug("Analytics is already initialised");
        return;
    }
    if (!s.sink) {
        s.sink = std::make_shared<AnalyticsJournal>(engine::DataDir::get() / kJournalName);
    }
    // Set before the flush, and the queue is moved to a local first, so an event reported while
    // the sink is writing goes directly to the sink and leaves the vector being looped over alone.
    s.initialized = true;
    std::vector<json> queued;
    queued.swap(s.queued);
    s.warnedFull = false;
    for (const json& event : queued) {
        s.sink->write(event);
    }
    record("init", {{"queued", queued.size()}});
    engine::Log::info("Analytics initialised ({} queued events written)", queued.size());
    RemoteConfig::startFetch();
}

bool Analytics::isInitialized() {
    return state().initialized;
}

void Analytics::progression(ProgressionStatus status, std::string_view level) {
    record("progression", {{"status", name(status)}, {"level", level}});
}

void Analytics::design(std::string_view eventId, const json& fields, std::optional<float> value) {
    if (eventId.empty()) {
        engine::Log::warn("Analytics design event without an id; dropped");
        return;
    }
    json out = {{"event_id", eventId}};
    // Null means no fields and passes silently, since the overload without fields sends it. An
    // empty object is also silent and adds no key, while something like an array is reported and
    // the event still goes out.
    if (fields.is_object()) {
        if (!fields.empty()) {
            // Nested under a key of its own, so a caller's names cannot collide with event_id, ts
            // or type.
            out["fields"] = fields;
        }
    } else if (!fields.is_null()) {
        engine::Log::warn("Analytics design event {}: fields are {}, not an object; left out",
                          eventId, fields.type_name());
    }
    if (value) {
        // JSON has no NaN or infinity, and the library would print null for them, so the key is
        // left out instead.
        if (std::isfinite(*value)) {
            // Through the shortest text of the float, so 0.1f is journalled as 0.1.
            out["value"] = std::stod(fmt::format("{}", *value));
        } else {
            engine::Log::warn("Analytics design event {}: value {} is not finite; left out",
                              eventId, *value);
        }
    }
    record("design", std::move(out));
}

void Analytics::design(std::string_view eventId, float value) {
    design(eventId, nullptr, value);
}

void Analytics::ad(AdAction action, std::string_view adType, std::string_view network,
                   std::string_view placement) {
    record("ad", {{"action", name(action)},
                  {"ad_type", adType},
                  {"network", network},
                  {"placement", placement}});
}

void Analytics::appActivation() {
    record("app_activate", json::object());
}

void Analytics::setSink(std::shared_ptr<AnalyticsSink> sink) {
    AnalyticsState& s = state();
    s.sink = std::move(sink);
    // Before initialize() a null sink can stay null, as the journal is chosen there. Afterwards a
    // replacement is needed at once, because the next event is written through it.
    if (s.initialized && !s.sink) {
        s.sink = std::make_shared<AnalyticsJournal>(engine::DataDir::get() / kJournalName);
    }
}

std::size_t Analytics::queuedCount() {
    return state().queued.size();
}

void Analytics::reset() {
    // Queued events are discarded, not written. The sink is released too, which destroys it if
    // nobody else holds a reference.
    state() = AnalyticsState{};
}

std::string_view Analytics::name(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

std::string_view Analytics::name(AdAction action) {
    switch (action) {
        case AdAction::Clicked:
            return "Clicked";
        case AdAction::Show:
            return "Show";
        case AdAction::FailedShow:
            return "FailedShow";
        case AdAction::RewardReceived:
            return "RewardReceived";
        case AdAction::Request:
            return "Request";
        case AdAction::Loaded:
            return "Loaded";
        case AdAction::Dismissed:
            return "Dismissed";
        case AdAction::Impression:
            return "Impression";
    }
    return "Unknown";
}

}  // namespace platform
