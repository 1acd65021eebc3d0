/*
 * Lays out one log file line, redoing only the parts that changed since the line before. The date
 * and time down to the second and the thread id's digits are kept as text between calls, while
 * milliseconds, level and message are written afresh. These caches are plain members, so calls on
 * one formatter must not overlap; the file sink's mutex sees to that.
 */
#include "engine/core/LogLineFormat.h"

#include <spdlog/details/os.h>
#include <spdlog/fmt/fmt.h>

#include <cstring>
#include <ctime>
#include <string_view>

namespace engine {

void LogLineFormat::format(const spdlog::details::log_msg& msg, spdlog::memory_buf_t& dest) {
    const auto since = msg.time.time_since_epoch();
    const auto second = std::chrono::duration_cast<std::chrono::seconds>(since);
    if (second != stampSecond_) {
        const std::tm tm =
            spdlog::details::os::localtime(spdlog::log_clock::to_time_t(msg.time));
        // As the pattern's flags write them: the year in plain digits, the rest at least two.
        const auto r = fmt::format_to_n(stamp_, sizeof stamp_, "[{}-{:02}-{:02} {:02}:{:02}:{:02}.",
                                        tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                                        tm.tm_min, tm.tm_sec);
        stampSize_ = r.out - stamp_;
        stampSecond_ = second;
    }
    // threadId_ starts at 0, which could equal a real id, so the flag is what makes the first line
    // fill the digits.
    if (!threadKnown_ || msg.thread_id != threadId_) {
        threadSize_ = fmt::format_to_n(thread_, sizeof thread_, "{}", msg.thread_id).out - thread_;
        threadId_ = msg.thread_id;
        threadKnown_ = true;
    }
    // Milliseconds past the whole second: 12.345 s gives 12345 - 12000 = 345, written below digit
    // by digit.
    const auto millis = static_cast<unsigned>(
        (std::chrono::duration_cast<std::chrono::milliseconds>(since) -
         std::chrono::duration_cast<std::chrono::milliseconds>(second))
            .count());

    // Everything before the text, put together here and handed over in one piece.
    char head[sizeof stamp_ + sizeof thread_ + 32];
    char* at = head;
    // Copies without a bounds check: of the 32 extra bytes in head, separators and milliseconds
    // take 11, leaving 21 for the level name.
    auto put = [&at](std::string_view s) {
        std::memcpy(at, s.data(), s.size());
        at += s.size();
    };
    put({stamp_, stampSize_});
    *at++ = static_cast<char>('0' + millis / 100);
    *at++ = static_cast<char>('0' + millis / 10 % 10);
    *at++ = static_cast<char>('0' + millis % 10);
    put("] [");
    put({spdlog::level::to_string_view(msg.level).data(),
         spdlog::level::to_string_view(msg.level).size()});
    put("] [");
    put({thread_, threadSize_});
    put("] ");
    dest.append(head, at);
    dest.append(msg.payload.begin(), msg.payload.end());
    const std::string_view eol = spdlog::details::os::default_eol;
    dest.append(eol.data(), eol.data() + eol.size());
}

// The new formatter starts with empty caches and fills them on its first line.
std::unique_ptr<spdlog::formatter> LogLineFormat::clone() const {
    return std::make_unique<LogLineFormat>();
}

}  // namespace engine
