// Dates and timestamps: local wall-clock values and the pattern "dd.MM.yyyy HH:mm:ss".

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/math/Saturating.h"
#include "framework/utility/Extensions.h"

namespace framework {

namespace {

using std::chrono::microseconds;
using DateTime = Extensions::DateTime;

constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

[[noreturn]] void throwBadDate(std::string_view text) {
    throw std::invalid_argument("Not a date and time of the form dd.MM.yyyy HH:mm:ss: \"" +
                                std::string(text) + "\"");
}

// The value of `count` decimal digits at text[at], or -1 when any of them is not a digit.
int digitsAt(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return -1;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// What the local wall clock showed at this instant (whole seconds since 1970-01-01 00:00:00 UTC).
std::chrono::local_seconds localClockAt(int64_t unixSeconds) {
    // Read TZ again, so a zone changed while running takes effect.
    ::tzset();
    const std::time_t instant = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    if (::localtime_r(&instant, &parts) == nullptr) {
        throw std::invalid_argument("No local time for the instant " + std::to_string(unixSeconds));
    }
    return std::chrono::local_seconds{std::chrono::seconds{unixSeconds + parts.tm_gmtoff}};
}

[[noreturn]] void throwBadTimestamp(float seconds) {
    throw std::invalid_argument("No date for the timestamp " + fmt::format("{}", seconds));
}

int yearOf(DateTime value) {
    const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(value)};
    return static_cast<int>(date.year());
}

}  // namespace

DateTime Extensions::ConvertStringToDateTime(std::string_view text) {
    // dd.MM.yyyy HH:mm:ss
    // 0123456789012345678
    if (text.size() != 19 || text[2] != '.' || text[5] != '.' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':') {
        throwBadDate(text);
    }
    const int day = digitsAt(text, 0, 2);
    const int month = digitsAt(text, 3, 2);
    const int year = digitsAt(text, 6, 4);
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    if (day < 0 || month < 0 || year < kFirstYear || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59) {
        throwBadDate(text);
    }
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    if (!date.ok()) {
        throwBadDate(text);
    }
    return std::chrono::local_days{date} + std::chrono::hours{hour} + std::chrono::minutes{minute} +
           std::chrono::seconds{second};
}

std::string Extensions::ConvertDateTimeToString(DateTime value) {
    const auto dayStart = std::chrono::floor<std::chrono::days>(value);
    const std::chrono::year_month_day date{dayStart};
    const std::chrono::hh_mm_ss time{std::chrono::floor<std::chrono::seconds>(value - dayStart)};
    return fmt::format("{:02}.{:02}.{:04} {:02}:{:02}:{:02}", static_cast<unsigned>(date.day()),
                       static_cast<unsigned>(date.month()), static_cast<int>(date.year()),
                       time.hours().count(), time.minutes().count(), time.seconds().count());
}

int Extensions::ConvertDateTimeToTimestamp(DateTime value) {
    // Wall clock minus wall clock, as the value's callers have always had it: the epoch is moved
    // into local time once, the value is taken as it stands.
    const int64_t epoch = DateTime{localClockAt(0)}.time_since_epoch().count();
    const int64_t at = value.time_since_epoch().count();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    int64_t elapsed = 0;
    if (epoch > 0 && at < kMin + epoch) {
        elapsed = kMin;
    } else if (epoch < 0 && at > kMax + epoch) {
        elapsed = kMax;
    } else {
        elapsed = at - epoch;
    }
    // Integer division truncates toward zero, as the whole seconds are meant to.
    return engine::Saturating::narrow(elapsed / microseconds::period::den);
}

DateTime Extensions::ConvertTimestampToDateTime(float seconds) {
    // The years 0001..9999 lie well inside +-4e11 seconds of 1970; beyond that nothing can be
    // shown, and the microsecond count below stays far from overflow.
    constexpr double kReach = 4e11;
    const double wide = seconds;
    if (!std::isfinite(wide) || std::fabs(wide) > kReach) {
        throwBadTimestamp(seconds);
    }
    const int64_t micros = std::llround(wide * microseconds::period::den);
    const int64_t whole = (micros >= 0 ? micros : micros - (microseconds::period::den - 1)) /
                          microseconds::period::den;
    const DateTime local =
        DateTime{localClockAt(whole)} + microseconds{micros - whole * microseconds::period::den};
    const int year = yearOf(local);
    if (year < kFirstYear || year > kLastYear) {
        throwBadTimestamp(seconds);
    }
    return local;
}

}  // namespace framework
