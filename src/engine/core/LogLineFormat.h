#pragma once
// The log file's line, "[%Y-%m-%d %H:%M:%S.%e] [%l] [%t] %v" and a newline in spdlog's pattern
// terms, written straight out: the general pattern formatter spends a thousand instructions and
// more a line on its chain of flag formatters, and the game writes a line on every haptic tick.

#include <spdlog/formatter.h>

#include <chrono>
#include <cstddef>
#include <memory>

namespace engine {

class LogLineFormat final : public spdlog::formatter {
  public:
    // The pattern this format writes, byte for byte, in spdlog's terms (local time).
    static constexpr const char* kPattern = "[%Y-%m-%d %H:%M:%S.%e] [%l] [%t] %v";

    void format(const spdlog::details::log_msg& msg, spdlog::memory_buf_t& dest) override;
    std::unique_ptr<spdlog::formatter> clone() const override;

  private:
    // Text kept from the last line: lines come many to a second and nearly all from one thread.
    // The stamp is "[date time." of the second; the thread id's digits go with their id.
    std::chrono::seconds stampSecond_{-1};
    char stamp_[48] = {};
    std::size_t stampSize_ = 0;
    std::size_t threadId_ = 0;
    char thread_[24] = {};
    std::size_t threadSize_ = 0;
    bool threadKnown_ = false;
};

}  // namespace engine
