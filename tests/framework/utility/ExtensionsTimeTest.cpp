// Dates as "dd.MM.yyyy HH:mm:ss" and timestamps in local time, in fixed time zones around the
// epoch and across daylight-saving changes.

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/utility/Extensions.h"

namespace {

using framework::Extensions;
using DateTime = Extensions::DateTime;
using namespace std::chrono_literals;

// Rule-based zones, so the tests do not depend on the machine's zone database. Under these rules
// 1970 already has daylight-saving time.
constexpr const char* kUtc = "UTC0";
// The sign in these rules runs against common use: -1 means one hour ahead of UTC. Summer time
// lasts from the last Sunday in March to the last Sunday in October; the change back is at 03:00
// on the summer clock.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
// Five hours behind UTC, with summer time from the second Sunday in March to the first in
// November.
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";
// Ten hours ahead in winter and eleven in summer, which runs over the turn of the year from
// October to April.
constexpr const char* kSydney = "AEST-10AEDT,M10.1.0,M4.1.0/3";  // summer time at the epoch

// Sets TZ for its lifetime and puts the previous value back.
class ZoneScope {
  public:
    // The environment belongs to the whole process, so scopes must not overlap across threads.
    // tzset makes the C library take in the new rule.
    explicit ZoneScope(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            // Copied at once, because the pointer from getenv may become invalid when setenv
            // replaces the variable.
            old_ = old;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // A variable that was not set is removed again rather than set to an empty text, which is why
    // old_ is optional.
    ~ZoneScope() {
        if (old_) {
            ::setenv("TZ", old_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    // A copy would restore the zone a second time, possibly in the middle of another scope.
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

  private:
    std::optional<std::string> old_;
};

// Builds a wall-clock value without any zone, so expected values do not depend on TZ. The sum has
// microsecond precision and converts to DateTime without a cast.
DateTime at(std::chrono::year_month_day date, std::chrono::microseconds sinceMidnight = 0us) {
    return std::chrono::local_days{date} + sinceMidnight;
}

// The pattern covers the years 1 to 9999, and both ends are tried. Since the value is plain local
// time, 02:30 on a day when Berlin skips that hour has to come back unchanged; a detour through
// the C library's local time could shift it.
TEST(ConvertStringToDateTime, ReadsTheInvariantPatternAndWritesItBack) {
    struct Case {
        std::string text;
        DateTime value;
    };
    using std::chrono::year;
    const std::vector<Case> cases = {
        {"01.01.1970 00:00:00", at(year{1970} / 1 / 1)},
        {"31.12.1969 23:59:59", at(year{1969} / 12 / 31, 23h + 59min + 59s)},
        {"29.02.2024 13:05:09", at(year{2024} / 2 / 29, 13h + 5min + 9s)},
        {"28.03.2021 02:30:00", at(year{2021} / 3 / 28, 2h + 30min)},  // a gap in Berlin: kept
        {"01.01.0001 00:00:00", at(year{1} / 1 / 1)},
        {"31.12.9999 23:59:59", at(year{9999} / 12 / 31, 23h + 59min + 59s)},
    };
    ZoneScope zone(kBerlin);  // reading and writing ignore the zone
    for (const auto& c : cases) {
        EXPECT_EQ(Extensions::ConvertStringToDateTime(c.text), c.value) << c.text;
        EXPECT_EQ(Extensions::ConvertDateTimeToString(c.value), c.text);
    }
}

// The widths and separators are fixed and spaces are not trimmed. Numbers that fit the pattern
// must also name a real date: 29.02.2023 fails because 2023 is no leap year, and year 0 lies below
// the supported range.
TEST(ConvertStringToDateTime, ThrowsOnAnyOtherText) {
    for (const char* text : {"",
                             "1.01.1970 00:00:00",
                             "01.01.70 00:00:00",
                             "01.01.1970 0:00:00",
                             "29.02.2023 00:00:00",
                             "31.04.2024 00:00:00",
                             "00.01.2024 00:00:00",
                             "01.00.2024 00:00:00",
                             "01.13.2024 00:00:00",
                             "01.01.0000 00:00:00",
                             "01.01.2024 24:00:00",
                             "01.01.2024 00:60:00",
                             "01.01.2024 00:00:60",
                             " 01.01.2024 00:00:00",
                             "01.01.2024 00:00:00 ",
                             "01/01/2024 00:00:00",
                             "01.01.2024T00:00:00",
                             "01.01.2024 0a:00:00",
                             "01.01.2024 00:00",
                             "+1.01.2024 00:00:00",
                             "01.01.2024 00:00:00.5",
                             "2024-01-01 00:00:00"}) {
        EXPECT_THROW(Extensions::ConvertStringToDateTime(text), std::invalid_argument) << text;
    }
}

// Parts are dropped towards the past, before the epoch too. 86399999999us is one microsecond short
// of midnight and must stay at 23:59:59 of the old year rather than round up into the new one.
TEST(ConvertDateTimeToString, DropsPartsOfASecond) {
    using std::chrono::year;
    EXPECT_EQ(Extensions::ConvertDateTimeToString(at(year{1970} / 1 / 1, 1500ms)),
              "01.01.1970 00:00:01");
    EXPECT_EQ(Extensions::ConvertDateTimeToString(at(year{1969} / 12 / 31, 86399999999us)),
              "31.12.1969 23:59:59");
}

struct ZoneCase {
    const char* zone;
    float seconds;
    const char* local;
};

// The offset is the one in force at the instant itself. 7520400 is 87 days and one hour, so 01:00
// UTC on 29 March; Berlin's clock then jumps from 02:00 to 03:00. In October the sample before the
// change is two seconds early, as floats above 16777216 are at least 2 apart and 25664399 cannot
// be stored.
TEST(ConvertTimestampToDateTime, ShowsTheInstantOnTheLocalClock) {
    const std::vector<ZoneCase> cases = {
        {kUtc, 0.0f, "01.01.1970 00:00:00"},
        {kUtc, -1.0f, "31.12.1969 23:59:59"},
        {kUtc, 86400.0f, "02.01.1970 00:00:00"},
        {kBerlin, 0.0f, "01.01.1970 01:00:00"},
        {kNewYork, 0.0f, "31.12.1969 19:00:00"},
        {kSydney, 0.0f, "01.01.1970 11:00:00"},
        // Berlin's clocks go forward at 01:00 UTC on 29 March 1970...
        {kBerlin, 7520399.0f, "29.03.1970 01:59:59"},
        {kBerlin, 7520400.0f, "29.03.1970 03:00:00"},
        // ...and back at 01:00 UTC on 25 October, so 02:00..02:59 comes twice.
        {kBerlin, 25664398.0f, "25.10.1970 02:59:58"},
        {kBerlin, 25664400.0f, "25.10.1970 02:00:00"},
        // Present-day instants are 128 s apart in a float: 1616893200 reads as 1616893184.
        {kBerlin, 1616893184.0f, "28.03.2021 01:59:44"},
        {kBerlin, 1616893200.0f, "28.03.2021 01:59:44"},
        {kBerlin, 1616893312.0f, "28.03.2021 03:01:52"},
    };
    for (const auto& c : cases) {
        // Lives for one case, so the old zone is back before the next one is set.
        ZoneScope zone(c.zone);
        EXPECT_EQ(
            Extensions::ConvertDateTimeToString(Extensions::ConvertTimestampToDateTime(c.seconds)),
            c.local)
            << c.zone << " at " << c.seconds;
    }
}

// The fraction counts from the instant, not from a value cut toward zero: -1.25 s is 23:59:58.750,
// a quarter second before 23:59:59.
TEST(ConvertTimestampToDateTime, KeepsPartsOfASecondOnBothSidesOfTheEpoch) {
    ZoneScope zone(kUtc);
    using std::chrono::year;
    EXPECT_EQ(Extensions::ConvertTimestampToDateTime(0.5f), at(year{1970} / 1 / 1, 500ms));
    EXPECT_EQ(Extensions::ConvertTimestampToDateTime(-0.5f),
              at(year{1969} / 12 / 31, 23h + 59min + 59s + 500ms));
    EXPECT_EQ(Extensions::ConvertTimestampToDateTime(-1.25f),
              at(year{1969} / 12 / 31, 23h + 59min + 58s + 750ms));
}

// A date can be shown only for the years 1 to 9999, the range that the text pattern covers. NaN
// and the infinities have to be refused before any conversion to an integer, which would be
// undefined for them.
TEST(ConvertTimestampToDateTime, ThrowsWhereNoDateCanBeShown) {
    ZoneScope zone(kUtc);
    constexpr float kInf = std::numeric_limits<float>::infinity();
    for (float seconds : {std::numeric_limits<float>::quiet_NaN(), kInf, -kInf, 1e12f, -1e12f,
                          3e11f,        // the year 11476
                          -6.3e10f}) {  // before the year 1
        EXPECT_THROW(Extensions::ConvertTimestampToDateTime(seconds), std::invalid_argument)
            << seconds;
    }
    // Still inside the range. The odd time of day comes from the float, which holds 2.5e11 as
    // 249999998976.
    EXPECT_EQ(Extensions::ConvertDateTimeToString(Extensions::ConvertTimestampToDateTime(2.5e11f)),
              "08.03.9892 12:09:36");
}

struct StampCase {
    const char* zone;
    DateTime value;
    int timestamp;
};

// The result is the value minus the epoch as the local clock showed it, with no correction for
// summer time. Berlin's epoch reads 01:00, so midnight of that day gives -3600. Sydney's reads
// 11:00, so 10:00 on 1 July is 181 days less one hour. Results beyond int stop at its ends; year 1
// gives INT_MIN.
TEST(ConvertDateTimeToTimestamp, CountsWallClockSecondsFromTheEpochInLocalTime) {
    using std::chrono::year;
    const std::vector<StampCase> cases = {
        {kUtc, at(year{1970} / 1 / 1), 0},
        {kUtc, at(year{1969} / 12 / 31, 23h + 59min + 59s), -1},
        {kUtc, at(year{2038} / 1 / 19, 3h + 14min + 7s), INT_MAX},
        {kUtc, at(year{2038} / 1 / 19, 3h + 14min + 8s), INT_MAX},  // held within int
        {kUtc, at(year{1901} / 12 / 13, 20h + 45min + 52s), INT_MIN},
        {kUtc, at(year{1} / 1 / 1), INT_MIN},
        // Truncated toward zero, not down.
        {kUtc, at(year{1970} / 1 / 1, 1900ms), 1},
        {kUtc, at(year{1969} / 12 / 31, 23h + 59min + 59s + 500ms), 0},
        {kUtc, at(year{1969} / 12 / 31, 23h + 59min + 58s + 500ms), -1},
        {kBerlin, at(year{1970} / 1 / 1, 1h), 0},
        {kBerlin, at(year{1970} / 1 / 1), -3600},
        {kNewYork, at(year{1969} / 12 / 31, 19h), 0},
        {kNewYork, at(year{1969} / 12 / 31, 18h + 59min + 59s), -1},
        // Berlin in winter agrees with Unix time; in summer it is an hour ahead of it, since the
        // wall clock moved and the epoch's local time did not.
        {kBerlin, at(year{1970} / 3 / 29, 1h + 59min + 59s), 7520399},
        {kBerlin, at(year{1970} / 3 / 29, 3h), 7520400 + 3600},
        {kBerlin, at(year{2021} / 1 / 1), 1609455600},
        {kBerlin, at(year{2021} / 7 / 1, 12h), 1625133600 + 3600},
        // Sydney's epoch fell in summer time, so its winter is an hour behind Unix time.
        {kSydney, at(year{1970} / 1 / 1, 11h), 0},
        {kSydney, at(year{1970} / 7 / 1, 10h), 15638400 - 3600},
    };
    for (const auto& c : cases) {
        ZoneScope zone(c.zone);
        EXPECT_EQ(Extensions::ConvertDateTimeToTimestamp(c.value), c.timestamp)
            << c.zone << " at " << Extensions::ConvertDateTimeToString(c.value);
    }
}

// In summer Berlin's clock is two hours ahead of UTC but the epoch's reading only one, so the way
// back gains 3600. 7520400 shows as 03:00, and counted from 01:00 on 1 January that is 87 days and
// two hours, 7524000.
TEST(ConvertDateTimeToTimestamp, RoundTripsOnlyWhileTheOffsetIsTheEpochs) {
    ZoneScope zone(kBerlin);
    // These values are exact as floats, so the casts below lose nothing. 25664400 is the second
    // 02:00 of the October night, already in winter time.
    for (float winter : {0.0f, 7520398.0f, 25664400.0f}) {
        EXPECT_EQ(
            Extensions::ConvertDateTimeToTimestamp(Extensions::ConvertTimestampToDateTime(winter)),
            static_cast<int>(winter));
    }
    for (float summer : {7520400.0f, 25664398.0f}) {
        EXPECT_EQ(
            Extensions::ConvertDateTimeToTimestamp(Extensions::ConvertTimestampToDateTime(summer)),
            static_cast<int>(summer) + 3600);
    }
}

}  // namespace
