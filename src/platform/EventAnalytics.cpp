/*
 * Builds each design event as an ordered JSON object and sends it to one place: the installed
 * recorder, or else a journal made on the first event that needs it.
 */
#include "platform/EventAnalytics.h"

#include <chrono>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/core/DataDir.h"
#include "platform/AnalyticsJournal.h"

namespace platform {

namespace {

struct State {
    EventAnalytics::Recorder recorder;
    std::unique_ptr<AnalyticsJournal> journal;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void EventAnalytics::design(std::string_view eventId, const nlohmann::ordered_json& params,
                            float value) {
    nlohmann::ordered_json event;
    auto now = std::chrono::system_clock::now().time_since_epoch();
    event["ts"] = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    event["event_id"] = eventId;
    // Anything but an object, null included, becomes an empty object, so params has the same shape
    // in each event.
    event["params"] = params.is_object() ? params : nlohmann::ordered_json::object();
    // Through the shortest text of the float, so 0.1f is written as 0.1.
    event["value"] = std::stod(fmt::format("{}", value));
    State& s = state();
    if (s.recorder) {
        s.recorder(event);
        return;
    }
    // The data folder is asked for only when the journal is made, so a later change of folder
    // takes effect after reset.
    if (!s.journal) {
        s.journal = std::make_unique<AnalyticsJournal>(engine::DataDir::get() / kJournalName);
    }
    s.journal->write(event);
}

void EventAnalytics::setRecorder(Recorder recorder) {
    state().recorder = std::move(recorder);
}

void EventAnalytics::reset() {
    state().recorder = nullptr;
    state().journal.reset();
}

}  // namespace platform
