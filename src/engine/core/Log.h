#pragma once
// The game's log: one spdlog logger ("slotsort") that writes to the console (warnings and up by
// default), to a file in the data folder once configured, and to any attached capture sinks.

#include <spdlog/logger.h>
#include <spdlog/sinks/sink.h>

#include <filesystem>
#include <string_view>
#include <utility>

namespace engine {

class Log {
  public:
    // Name of the log file inside the data folder.
    static constexpr const char* kFileName = "slotsort.log";

    // Replaces the console threshold and the file sink (an empty path means no file). The file
    // always receives every level. Safe to call again; safe never to call (console only).
    static void configure(const std::filesystem::path& logFile,
                          spdlog::level::level_enum consoleLevel = spdlog::level::warn);

    static spdlog::logger& logger();

    // Capture sinks see every level; LogCapture is the usual way to get one.
    static void attach(spdlog::sink_ptr sink);
    static void detach(const spdlog::sink_ptr& sink);

    template <typename... Args>
    static void debug(fmt::format_string<Args...> format, Args&&... args) {
        logger().debug(format, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void info(fmt::format_string<Args...> format, Args&&... args) {
        logger().info(format, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void warn(fmt::format_string<Args...> format, Args&&... args) {
        logger().warn(format, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void error(fmt::format_string<Args...> format, Args&&... args) {
        logger().error(format, std::forward<Args>(args)...);
    }

    // Texts taken verbatim: braces in them are not format fields.
    static void debug(std::string_view text) { logger().debug(text); }
    static void info(std::string_view text) { logger().info(text); }
    static void warn(std::string_view text) { logger().warn(text); }
    static void error(std::string_view text) { logger().error(text); }
};

}  // namespace engine
