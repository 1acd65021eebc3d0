// Number and text formatting and parsing.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/resources/ContentReader.h"
#include "framework/utility/Extensions.h"

namespace framework {

namespace {

// The white space that may surround a number: tab, line feed, vertical tab, form feed, carriage
// return and space.
bool isNumberSpace(char c) {
    // Tab to carriage return are the adjacent codes 9 to 13, so one range covers them.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The result is a view into the caller's text and lives no longer than that text.
std::string_view trimNumberSpace(std::string_view text) {
    while (!text.empty() && isNumberSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isNumberSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Accepts optional white space, at most one sign and then digits only. Empty text, a lone sign,
// "+-5", "1.0" and values outside 32 bits give no value.
std::optional<int32_t> parseInt32(std::string_view text) {
    text = trimNumberSpace(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    for (char c : text) {
        if (!isDigit(c)) {
            return std::nullopt;
        }
    }
    uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // The negative side reaches one further: 2147483648 is accepted after a minus sign but not
    // without one. The 64-bit magnitude leaves room for this comparison, and longer numbers are
    // caught through ec.
    const uint64_t limit = negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
    if (ec != std::errc() || end != text.data() + text.size() || magnitude > limit) {
        return std::nullopt;
    }
    // Negated in 64 bits, because 2147483648 does not fit int32_t before the sign is applied.
    return negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude))
                    : static_cast<int32_t>(magnitude);
}

// q (finite, at least 1) with `decimals` digits after the point, rounded half away from zero on
// its first 15 significant digits, so a quotient such as 1150 / 1000, stored a hair below 1.15,
// still rounds to 1.2 as the decimal number it stands for does.
std::string roundedText(double q, int decimals) {
    constexpr int kSignificant = 15;
    char text[64];
    auto [end, ec] =
        std::to_chars(text, text + sizeof text, q, std::chars_format::scientific, kSignificant - 1);
    if (ec != std::errc()) {
        return engine::ContentReader::numberText(q);
    }
    // text is "d.dddddddddddddde+XX".
    std::string digits;
    digits += text[0];
    // Takes the 14 digits behind the point, which sit at positions 2 to 15. The "e" is at 16, so
    // the exponent starts at 17.
    digits.append(text + 2, text + 1 + kSignificant);
    const char* exponentAt = text + 2 + kSignificant;
    // from_chars reads a minus sign but refuses a plus, so the plus is skipped by hand.
    if (*exponentAt == '+') {
        ++exponentAt;
    }
    int exponent = 0;
    std::from_chars(exponentAt, end, exponent);
    int integerDigits = exponent + 1;
    // The number of digits to keep; q of at least 1 makes integerDigits at least 1. For 1.15 and
    // one decimal, keep is 2, the digit after "11" is "5", and the result becomes "1.2".
    const std::size_t keep = static_cast<std::size_t>(integerDigits + decimals);
    if (keep < digits.size()) {
        bool up = digits[keep] >= '5';
        digits.resize(keep);
        // Carries the rounding leftwards: a 9 turns into 0 and passes the carry on, while another
        // digit grows by one and ends the loop.
        for (std::size_t i = keep; up && i-- > 0;) {
            up = digits[i] == '9';
            digits[i] = up ? '0' : static_cast<char>(digits[i] + 1);
        }
        // The carry ran out of the front, so the number gains a digit: 999.96 with one decimal
        // goes from "9999" to "10000" and reads "1000.0".
        if (up) {
            digits.insert(digits.begin(), '1');
            ++integerDigits;
        }
    } else {
        // More places are wanted than the 15 digits available, as with q from 1e15 upwards, so
        // zeros fill the rest.
        digits.append(keep - digits.size(), '0');
    }
    std::string out = digits.substr(0, static_cast<std::size_t>(integerDigits));
    if (decimals > 0) {
        out += '.';
        out += digits.substr(static_cast<std::size_t>(integerDigits));
    }
    return out;
}

// The project's number text with an exponent written out in positions ("1e-05" becomes
// "0.00001", "1e+20" becomes "100000000000000000000"), the digits kept as they are.
std::string positionalText(std::string text) {
    const std::size_t e = text.find('e');
    if (e == std::string::npos) {
        return text;
    }
    int exponent = 0;
    const char* from = text.data() + e + 1;
    if (*from == '+') {
        ++from;
    }
    std::from_chars(from, text.data() + text.size(), exponent);
    std::string sign;
    std::string digits;
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] == '-') {
            sign = "-";
        } else if (text[i] != '.') {
            digits += text[i];
        }
    }
    // The value is 0.digits x 10^(exponent + 1).
    const int integerDigits = exponent + 1;
    // For "2.5e-05" the digits are "25" and integerDigits is -4, so four zeros follow the point:
    // "0.000025".
    if (integerDigits <= 0) {
        return sign + "0." + std::string(static_cast<std::size_t>(-integerDigits), '0') + digits;
    }
    const std::size_t whole = static_cast<std::size_t>(integerDigits);
    // All digits lie before the point: "1.5e+20" has 21 integer places, so "15" is followed by 19
    // zeros.
    if (digits.size() <= whole) {
        return sign + digits + std::string(whole - digits.size(), '0');
    }
    return sign + digits.substr(0, whole) + "." + digits.substr(whole);
}

// Gives one part more than there are separators. Neighbouring separators yield an empty part, and
// empty text yields a single empty part.
std::vector<std::string> splitAt(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        std::size_t at = text.find(separator, from);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(from));
            return parts;
        }
        parts.emplace_back(text.substr(from, at - from));
        from = at + 1;
    }
}

}  // namespace

namespace detail {

// Only ASCII letters are folded; other bytes have to be identical.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Extensions::CharToLower(a[i]) != Extensions::CharToLower(b[i])) {
            return false;
        }
    }
    return true;
}

void throwUnknownMemberName(std::string_view text) {
    throw std::invalid_argument("No member of the enumeration is named \"" + std::string(text) +
                                "\"");
}

}  // namespace detail

// Shortens numbers from 1000 upwards: 1150 gives "1.2K", 2000 gives "2K" and 2500000 gives "2.5M".
// Smaller numbers, which include all negative ones, and values that are not finite are written out
// plainly.
std::string Extensions::KMBMaker(double num) {
    if (num < 1000 || !std::isfinite(num)) {
        return engine::ContentReader::numberText(num);
    }
    double divisor = 1e9;
    const char* suffix = "B";
    if (num < 1e6) {
        divisor = 1e3;
        suffix = "K";
    } else if (num < 1e9) {
        divisor = 1e6;
        suffix = "M";
    }
    // A remainder brings the decimal even when it rounds to zero: 1001 gives "1.0K", while 1000
    // gives "1K".
    const int decimals = std::fmod(num, divisor) != 0 ? 1 : 0;
    return roundedText(num / divisor, decimals) + suffix;
}

// Cuts to two decimals without rounding, padding with zeros where needed: the number text "1.239"
// becomes "1.23" and "5" becomes "5.00". The exponent has to be written out first, or the cut
// would fall in the wrong place.
std::string Extensions::FloatToDecimalString(float value) {
    std::string s = positionalText(engine::ContentReader::numberText(value));
    std::size_t point = s.find('.');
    if (point == std::string::npos) {
        point = s.size();
        s += '.';
    }
    if (s.size() < point + 3) {
        s.append(point + 3 - s.size(), '0');
    }
    return s.substr(0, point + 3);
}

// Minutes are not carried into hours: 3725 seconds gives "62:05".
std::string Extensions::SecondsToMinuteFormat(int seconds) {
    auto part = [](int v) {
        std::string text = std::to_string(v);
        return text.size() <= 1 ? "0" + text : text;
    };
    return part(seconds / 60) + ":" + part(seconds % 60);
}

int Extensions::FloatToMilisecond(float seconds) {
    const float ms = seconds * 1000.0f;
    // NaN has to be caught first, since it fails both comparisons below and converting it to int
    // is undefined. Other values lose their fraction, and those outside the range of int end at
    // its limits.
    if (std::isnan(ms)) {
        return 0;
    }
    // 2^31 is exact in float; every float below it converts within range.
    constexpr float kLimit = 2147483648.0f;
    if (ms >= kLimit) {
        return std::numeric_limits<int>::max();
    }
    // The test is strict because -2^31 itself still fits an int.
    if (ms < -kLimit) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(ms);
}

std::string Extensions::SplitString(std::string_view text) {
    std::string out;
    // Each byte brings at most one space with it, so twice the size is enough.
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A UTF-8 continuation byte belongs to the character before it.
        const bool continues = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        if (i > 0 && !continues) {
            out += ' ';
        }
        out += text[i];
    }
    return out;
}

// Removes the occurrences of part from left to right. Text that only comes together through a
// removal is not searched again: "aabb" without "ab" leaves "ab".
std::string Extensions::SubtractText(std::string_view full, std::string_view part) {
    // An empty part would be found at the same place again and again, and the loop would not end.
    if (part.empty()) {
        return std::string(full);
    }
    std::string out;
    out.reserve(full.size());
    std::size_t from = 0;
    for (std::size_t at = full.find(part); at != std::string_view::npos;
         at = full.find(part, from)) {
        out.append(full.substr(from, at - from));
        from = at + part.size();
    }
    out.append(full.substr(from));
    return out;
}

char Extensions::CharToLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// An empty needle is found in any text and gives true; an empty list gives false.
bool Extensions::ContainsAny(std::string_view haystack, const std::vector<std::string>& needles) {
    for (const std::string& needle : needles) {
        if (haystack.find(needle) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

bool Extensions::ParseInt(std::string_view text) {
    return parseInt32(text).has_value();
}

// Text that is not a number gives 0 and a warning, so use ParseInt beforehand where a real 0 must
// be told apart.
int Extensions::ToInt(std::string_view text) {
    if (auto value = parseInt32(text)) {
        return *value;
    }
    engine::Log::warn("Can't parse this string: " + std::string(text));
    return 0;
}

// Unlike ToInt, this throws when the text as a whole is not a number. The parser does not depend
// on the locale, so the decimal sign is a point everywhere.
float Extensions::ToFloat(std::string_view text) {
    std::string_view number = trimNumberSpace(text);
    bool negative = false;
    if (!number.empty() && (number.front() == '+' || number.front() == '-')) {
        negative = number.front() == '-';
        number.remove_prefix(1);
    }
    // The sign is ours to read: the parser would take a second one.
    if (!number.empty() && number.front() != '+' && number.front() != '-') {
        const char* first = number.data();
        const char* last = first + number.size();
        float value = 0;
        auto [end, ec] = std::from_chars(first, last, value);
        // from_chars reports too small and too large alike and leaves value untouched, so a second
        // reading as double tells them apart: 1e-50 becomes 0, while 1e50 exceeds the float
        // maximum and stays an error.
        if (ec == std::errc::result_out_of_range && end == last) {
            // Too small for float reads as the nearest float (zero or a subnormal); too large
            // is an error.
            double wide = 0;
            auto [wideEnd, wideEc] = std::from_chars(first, last, wide);
            if (wideEc == std::errc() && wideEnd == last &&
                std::fabs(wide) <= std::numeric_limits<float>::max()) {
                value = static_cast<float>(wide);
                ec = std::errc();
            }
        }
        if (ec == std::errc() && end == last) {
            return negative ? -value : value;
        }
    }
    throw std::invalid_argument("Not a number: \"" + std::string(text) + "\"");
}

// Null counts as false, whereas text without either word throws.
bool Extensions::ParseBool(const char* text) {
    return text != nullptr && ParseBool(std::string_view(text));
}

// Looks for the words anywhere in the text and in any ASCII case. "true" is tried first and wins
// if both occur.
bool Extensions::ParseBool(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = CharToLower(c);
    }
    if (lower.find("true") != std::string::npos) {
        return true;
    }
    if (lower.find("false") != std::string::npos) {
        return false;
    }
    throw std::invalid_argument("Not converting to bool!");
}

// Splits at line feeds and then at the delimiter, with no special treatment of quotes. A carriage
// return stays in the last cell of its row, and a final line feed adds a row with one empty cell.
std::vector<std::vector<std::string>> Extensions::ParseCSVFile(std::string_view contents,
                                                               char delimiter) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : splitAt(contents, '\n')) {
        rows.push_back(splitAt(line, delimiter));
    }
    return rows;
}

}  // namespace framework
