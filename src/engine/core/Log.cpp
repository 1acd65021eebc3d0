#include "engine/core/Log.h"

#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "engine/core/LogLineFormat.h"

namespace engine {
namespace {

// Enough history to read back a long session without the file growing without bound.
constexpr std::size_t kMaxFileBytes = 5 * 1024 * 1024;
constexpr std::size_t kKeptFiles = 2;
// Info lines wait in the file's buffer (one write per line cost more than a frame's work);
// warnings and errors go out at once with everything before them, and a crash loses at most
// this much of the quiet lines.
constexpr std::chrono::seconds kFlushEvery{1};

struct LogState {
    std::mutex mutex;  // guards console and file; the fan-out sink guards its own list
    std::shared_ptr<spdlog::sinks::dist_sink_mt> fanOut;
    spdlog::sink_ptr console;
    spdlog::sink_ptr file;
    std::shared_ptr<spdlog::logger> logger;
};

spdlog::sink_ptr makeConsole(spdlog::level::level_enum level) {
    // stderr keeps stdout free for the JSON that scripts and the autoplay bot print.
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    sink->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    sink->set_level(level);
    return sink;
}

LogState& state() {
    // Never destroyed: objects torn down during static destruction may still log.
    static LogState* s = [] {
        auto* st = new LogState;
        st->fanOut = std::make_shared<spdlog::sinks::dist_sink_mt>();
        st->fanOut->set_level(spdlog::level::trace);
        st->console = makeConsole(spdlog::level::warn);
        st->fanOut->add_sink(st->console);
        st->logger = std::make_shared<spdlog::logger>("slotsort", st->fanOut);
        st->logger->set_level(spdlog::level::trace);
        st->logger->flush_on(spdlog::level::warn);
        if (!spdlog::get("slotsort")) {
            spdlog::register_logger(st->logger);
        }
        std::atexit([] { state().logger->flush(); });
        return st;
    }();
    return *s;
}

}  // namespace

spdlog::logger& Log::logger() {
    return *state().logger;
}

void Log::configure(const std::filesystem::path& logFile, spdlog::level::level_enum consoleLevel) {
    LogState& s = state();
    std::string failure;
    {
        std::lock_guard lock(s.mutex);
        spdlog::sink_ptr console = makeConsole(consoleLevel);
        s.fanOut->remove_sink(s.console);
        s.fanOut->add_sink(console);
        s.console = console;

        if (s.file) {
            s.file->flush();
            s.fanOut->remove_sink(s.file);
            s.file.reset();
        }
        if (!logFile.empty()) {
            try {
                auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
                    logFile.string(), kMaxFileBytes, kKeptFiles);
                file->set_formatter(std::make_unique<LogLineFormat>());
                file->set_level(spdlog::level::trace);
                s.fanOut->add_sink(file);
                s.file = file;
                // Started only with a file to flush: the console writes through unbuffered.
                spdlog::flush_every(kFlushEvery);
            } catch (const spdlog::spdlog_ex& e) {
                failure = e.what();
            }
        }
    }
    if (!failure.empty()) {
        error("Cannot open the log file {}: {}; logging to the console only", logFile.string(),
              failure);
    }
}

void Log::attach(spdlog::sink_ptr sink) {
    state().fanOut->add_sink(std::move(sink));
}

void Log::detach(const spdlog::sink_ptr& sink) {
    state().fanOut->remove_sink(sink);
}

}  // namespace engine
