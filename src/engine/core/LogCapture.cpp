/*
 * Collects log messages in memory through a sink of its own hooked into the game's log. The
 * constructor attaches the sink and the destructor detaches it, so recording spans the object's
 * lifetime. The public calls forward to the sink, whose mutex orders them against threads that are
 * logging.
 */
#include "engine/core/LogCapture.h"

#include <spdlog/sinks/base_sink.h>

#include <algorithm>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {

// base_sink serialises sink_it_ under its mutex; reads from the test thread take the same one.
class LogCapture::Sink : public spdlog::sinks::base_sink<std::mutex> {
  public:
    std::vector<LogLine> lines() {
        std::lock_guard lock(mutex_);
        // Returned by value, so the caller can walk the copy while other threads keep logging.
        return lines_;
    }
    std::size_t count(std::string_view substring) {
        std::lock_guard lock(mutex_);
        return static_cast<std::size_t>(std::count_if(
            lines_.begin(), lines_.end(),
            [&](const LogLine& l) { return l.text.find(substring) != std::string::npos; }));
    }
    void clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The payload is only a view of the message text, so it is copied to outlast this call.
        lines_.push_back({msg.level, std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}

  private:
    std::vector<LogLine> lines_;
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) {
    sink_->set_level(spdlog::level::trace);
    Log::attach(sink_);
}

LogCapture::~LogCapture() {
    Log::detach(sink_);
}

std::vector<LogLine> LogCapture::lines() const {
    return sink_->lines();
}

std::size_t LogCapture::count(std::string_view substring) const {
    return sink_->count(substring);
}

void LogCapture::clear() {
    sink_->clear();
}

}  // namespace engine
