// The log file's own line format writes what spdlog's pattern formatter writes for the same
// pattern, across levels, threads, texts and times (the kept calendar second included).

#include <gtest/gtest.h>
#include <spdlog/details/log_msg.h>
#include <spdlog/pattern_formatter.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/LogLineFormat.h"

namespace engine {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

std::string formatted(spdlog::formatter& f, const spdlog::details::log_msg& msg) {
    spdlog::memory_buf_t out;
    f.format(msg, out);
    return std::string(out.data(), out.size());
}

TEST(LogLineFormat, WritesWhatThePatternFormatterWritesForEachLineInTurn) {
    const spdlog::log_clock::time_point base(seconds(1766660000));  // a December afternoon
    const spdlog::log_clock::time_point nowish = spdlog::log_clock::now();
    struct Case {
        spdlog::log_clock::time_point at;
        spdlog::level::level_enum level;
        size_t thread;
        std::string text;
    };
    const std::string longText(700, 'x');  // past the buffer's inline room
    const std::vector<Case> cases = {
        {base, spdlog::level::debug, 4242, "Haptic Selection"},
        {base + milliseconds(7), spdlog::level::info, 4242, "level 3 loaded"},  // same second
        {base + milliseconds(999), spdlog::level::warn, 1, "braces {} stay"},
        {base + milliseconds(1000), spdlog::level::err, 0, ""},  // the next second
        {base + std::chrono::microseconds(1500999), spdlog::level::critical, 123456789, "µ"},
        {base - seconds(86400 * 40), spdlog::level::trace, 99, "forty days before"},  // back
        {base + seconds(86400 * 400), spdlog::level::debug, 5, longText},  // another year
        {base + seconds(86400 * 400), spdlog::level::off, 5, "off"},
        {nowish, spdlog::level::info, 77, "now"},
        {spdlog::log_clock::time_point(seconds(0)), spdlog::level::info, 3, "the epoch"},
        {nowish, spdlog::level::info, 77, "now again"},
    };
    spdlog::pattern_formatter reference(LogLineFormat::kPattern);
    LogLineFormat format;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        spdlog::details::log_msg msg(c.at, spdlog::source_loc{}, "slotsort", c.level, c.text);
        msg.thread_id = c.thread;
        EXPECT_EQ(formatted(format, msg), formatted(reference, msg)) << "case " << i;
        // A copy starts with nothing kept and must agree too.
        EXPECT_EQ(formatted(*format.clone(), msg), formatted(reference, msg)) << "case " << i;
    }
}

}  // namespace
}  // namespace engine
