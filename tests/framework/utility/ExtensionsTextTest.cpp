// Number texts, small text helpers and the parsers of the utility kit.

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/LogCapture.h"
#include "framework/utility/Extensions.h"

namespace {

using framework::Extensions;

// The unit is chosen before rounding: 999999 is below a million, so it is divided by 1000 to
// 999.999 and rounds to "1000.0K" instead of moving on to "1M". B is the last unit, so 1e15
// becomes a million of them. Negative numbers are not shortened, however large: -5000 keeps its
// digits and -1e12 falls into the exponent form of plain number text.
TEST(KMBMaker, ShortensFromAThousandWithOneDecimalOnlyWhenTheDivisionLeavesARemainder) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<double, std::string>> cases = {
        {0, "0"},
        {0.5, "0.5"},
        {999, "999"},
        {999.5, "999.5"},
        {1000, "1K"},
        {1000.5, "1.0K"},  // a remainder, however small, asks for the decimal
        {1050, "1.1K"},
        {1150, "1.2K"},  // 1.15 is stored a hair below; its 15 digits still round up
        {1250, "1.3K"},  // halves away from zero, not to even
        {1500, "1.5K"},
        {2000, "2K"},
        {999949, "999.9K"},
        {999999, "1000.0K"},
        {1000000, "1M"},
        {1234567, "1.2M"},
        {999999999, "1000.0M"},
        {1000000000, "1B"},
        {2500000000, "2.5B"},
        {1e15, "1000000B"},
        {-5000, "-5000"},
        {-1e12, "-1e+12"},
        {kNaN, "nan"},
        {kInf, "inf"},
        {-kInf, "-inf"},
    };
    for (const auto& [num, text] : cases) {
        EXPECT_EQ(Extensions::KMBMaker(num), text) << "for " << num;
    }
}

// The digits come from the short decimal form of the float, not from its exact stored value: 1e20f
// is held as 100000002004087734272, yet the text is a 1 followed by zeros. The sign survives the
// cut, so -1.5e-7f reads "-0.00" although no digit other than zero is left.
TEST(FloatToDecimalString, WritesTwoDecimalsAndCutsTheRestOff) {
    const std::vector<std::pair<float, std::string>> cases = {
        {3.0f, "3.00"},
        {0.1f, "0.10"},
        {2.5f, "2.50"},
        {3.14159f, "3.14"},
        {2.999f, "2.99"},  // cut, not carried up to 3.00
        {9.999f, "9.99"},
        {0.015f, "0.01"},
        {1.0f / 3.0f, "0.33"},
        {-2.999f, "-2.99"},
        {0.0f, "0.00"},
        {-0.0f, "-0.00"},
        {1e-5f, "0.00"},  // never an exponent
        {1e20f, "100000000000000000000.00"},
        {123456792.0f, "123456792.00"},
        {-1.5e-7f, "-0.00"},
        {1.25e16f, "12500000000000000.00"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(Extensions::FloatToDecimalString(value), text) << "for " << value;
    }
}

// Minutes are the quotient by 60 and seconds the remainder, and both carry the sign of the input.
// -65 splits into -1 and -5, giving "-1:-5". The minus counts as one of the two characters, so -5
// gets no zero in front. INT_MIN is -35791394 * 60 - 8, which shows that the value must not be
// negated first: its positive counterpart does not fit in an int.
TEST(SecondsToMinuteFormat, PadsEachPartToTwoCharactersAndTruncatesTowardZero) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "00:00"},
        {5, "00:05"},
        {59, "00:59"},
        {60, "01:00"},
        {75, "01:15"},
        {3600, "60:00"},
        {6000, "100:00"},
        {-5, "00:-5"},
        {-60, "-1:00"},
        {-65, "-1:-5"},
        {-600, "-10:00"},
        {INT_MIN, "-35791394:-8"},
        {INT_MAX, "35791394:07"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(Extensions::SecondsToMinuteFormat(seconds), text) << "for " << seconds;
    }
}

// Converting a float outside the range of int is undefined in C++, so the limits have to be
// applied before the cast. NaN compares false with both limits and needs its own answer, 0. In
// range the product is simply cut: 0.0015f gives 1.5 and then 1.
TEST(FloatToMilisecond, TruncatesTowardZeroAndStopsAtTheEndsOfInt) {
    const std::vector<std::pair<float, int>> cases = {
        {0.0f, 0},
        {1.5f, 1500},
        {2.0f, 2000},
        {0.0015f, 1},
        {0.9999f, 999},
        {-1.5f, -1500},
        {-0.0019f, -1},  // toward zero, not down to -2
        {1e10f, INT_MAX},
        {-1e10f, INT_MIN},
        {std::numeric_limits<float>::infinity(), INT_MAX},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& [seconds, ms] : cases) {
        EXPECT_EQ(Extensions::FloatToMilisecond(seconds), ms) << "for " << seconds;
    }
}

// A space in the text is a character like the others, so "a b" ends up with three spaces: its own
// and one on either side. Characters are UTF-8 sequences, not bytes; a space between the two bytes
// of é would break the encoding.
TEST(SplitString, PutsOneSpaceBetweenCharacters) {
    // The é literal is closed before the 1 because a hex escape takes in as many hex digits as
    // follow it; written together, the 1 would become part of the escape.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"abc", "a b c"},
        {"", ""},
        {"a", "a"},
        {"a b", "a   b"},
        {"\xC3\xA9"
         "1",
         "\xC3\xA9 1"},  // é stays one character
    };
    for (const auto& [text, spaced] : cases) {
        EXPECT_EQ(Extensions::SplitString(text), spaced) << "for " << text;
    }
}

// After a match the search goes on behind it, so "aaa" less "aa" leaves the last "a". An empty
// part returns the text as it is; since an empty string is found at any position, a plain
// find-and-erase loop would not come to an end on it.
TEST(SubtractText, RemovesEveryOccurrenceInOnePass) {
    struct Case {
        std::string full, part, rest;
    };
    const std::vector<Case> cases = {
        {"hello world", "o", "hell wrld"},
        {"abcabc", "abc", ""},
        {"aabb", "ab", "ab"},  // what closes up is not searched again
        {"aaa", "aa", "a"},
        {"ABCabc", "abc", "ABC"},
        {"abc", "abcd", "abc"},
        {"abc", "", "abc"},
        {"", "a", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Extensions::SubtractText(c.full, c.part), c.rest) << c.full << " less " << c.part;
    }
}

// '@' and '[' are the ASCII neighbours of 'A' and 'Z', so a range that is off by one at either end
// shows up here. The byte \xC9 is outside ASCII and must pass through whatever the locale.
TEST(CharToLower, LowersOnlyTheAsciiCapitals) {
    const std::vector<std::pair<char, char>> cases = {
        {'A', 'a'}, {'M', 'm'}, {'Z', 'z'}, {'@', '@'}, {'[', '['},
        {'a', 'a'}, {'z', 'z'}, {'5', '5'}, {' ', ' '}, {'\xC9', '\xC9'},
    };
    for (const auto& [c, lower] : cases) {
        // Printed as a number, since a lone byte such as \xC9 is not readable text.
        EXPECT_EQ(Extensions::CharToLower(c), lower) << "for " << static_cast<int>(c);
    }
}

// An empty needle occurs in any text and so counts as found, while an empty list of needles finds
// nothing. Case matters, unlike in ParseBool and ParseEnum.
TEST(ContainsAny, IsTrueWhenAnyNeedleOccursExactly) {
    struct Case {
        std::string haystack;
        std::vector<std::string> needles;
        bool found;
    };
    const std::vector<Case> cases = {
        {"hello", {"x", "ell"}, true},
        {"hello", {"lo"}, true},
        {"hello", {"x", "y"}, false},
        {"hello", {}, false},
        {"Hello", {"hello"}, false},
        {"hello", {""}, true},
        {"", {"a"}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Extensions::ContainsAny(c.haystack, c.needles), c.found) << c.haystack;
    }
}

// ParseInt and ToInt read the same texts.
TEST(ParseIntAndToInt, AcceptTheWhole32BitIntegerWithSignAndSurroundingSpace) {
    // Leading zeros do not count towards the range, so a long text worth 1 is accepted. The two
    // ends of int are listed here and their next neighbours among the refused texts below, which
    // pins the range exactly.
    const std::vector<std::pair<std::string, int>> valid = {
        {"42", 42},
        {"0", 0},
        {"-0", 0},
        {"007", 7},
        {" -17 ", -17},
        {"+5", 5},
        {"\t12\r\n", 12},
        {"\v\f9", 9},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"000000000000000000001", 1},
    };
    for (const auto& [text, value] : valid) {
        EXPECT_TRUE(Extensions::ParseInt(text)) << text;
        EXPECT_EQ(Extensions::ToInt(text), value) << text;
    }
}

// ToInt answers 0 for a bad text, the same as for "0", so only the warning or a call to ParseInt
// tells the two apart.
TEST(ParseIntAndToInt, RejectEverythingElseAndToIntWarnsWithTheText) {
    const std::vector<std::string> invalid = {
        "12a", "",    "  ",   "+",   "-",          "+-1",         "--1",
        "1 2", "1.0", "0x10", "1e3", "2147483648", "-2147483649", "99999999999999999999",
    };
    for (const std::string& text : invalid) {
        EXPECT_FALSE(Extensions::ParseInt(text)) << text;
        // Created after the ParseInt call and anew for each text, so the single line expected
        // belongs to this ToInt call alone.
        engine::LogCapture log;
        EXPECT_EQ(Extensions::ToInt(text), 0) << text;
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u) << text;
        EXPECT_EQ(lines[0].level, spdlog::level::warn);
        EXPECT_EQ(lines[0].text, "Can't parse this string: " + text);
    }
}

// Too small and too large are treated differently: "1e-50" reads as 0, whereas "1e50" throws in
// the next test. Infinity is accepted only when it is spelled out.
TEST(ToFloat, ReadsCLocaleNumbers) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const std::vector<std::pair<std::string, float>> cases = {
        {"1.5", 1.5f},     {" -2.25 ", -2.25f}, {"+3", 3.0f},         {"1e3", 1000.0f},
        {"2.5E-1", 0.25f}, {".5", 0.5f},        {"5.", 5.0f},         {"0.1", 0.1f},
        {"1e-50", 0.0f},   {"inf", kInf},       {"-Infinity", -kInf},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(Extensions::ToFloat(text), value) << text;
    }
    // NaN is not equal to itself, so it cannot be a row in the table above.
    EXPECT_TRUE(std::isnan(Extensions::ToFloat("NaN")));
}

TEST(ToFloat, ThrowsOnTextThatIsNotAFloat) {
    for (const char* text :
         {"", " ", "abc", "1,5", "1.5x", "--1", "+-1", "- 1", "1e", "1e50", "0x1p3"}) {
        EXPECT_THROW(Extensions::ToFloat(text), std::invalid_argument) << text;
    }
}

// These are substring searches, which is why "untrue" is true and surrounding spaces need no
// trimming. The order decides texts holding both words: "falsetrue" is true because "true" is
// looked for first.
TEST(ParseBool, LooksForTrueThenFalseInTheLowerCasedText) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"true", true},   {"  TRUE  ", true},  {"False", false},    {"fAlSe", false},
        {"untrue", true}, {"truefalse", true}, {"falsetrue", true}, {"FALSE!", false},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(Extensions::ParseBool(text), value) << text;
    }
    // A null pointer reads as false, whereas an empty text throws in the next test. The null check
    // has to come before any std::string is made from the pointer, as that is undefined for null.
    EXPECT_FALSE(Extensions::ParseBool(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(Extensions::ParseBool("True"));
}

TEST(ParseBool, ThrowsNotConvertingToBoolOtherwise) {
    for (const char* text : {"yes", "", "1", "tru e", "fals"}) {
        try {
            Extensions::ParseBool(text);
            // Reached only if the call above returned normally.
            ADD_FAILURE() << "no error for " << text;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Not converting to bool!") << text;
        }
    }
}

// The jump to 5 makes value and list position differ: BlueBerry is third in the list but has the
// value 5, so mixing up the two would show.
enum class Fruit { Apple, Pear, BlueBerry = 5 };

}  // namespace

// A specialization has to be declared in a namespace that encloses the template, so the unnamed
// namespace is closed before it and opened again after. It also has to precede the first use of
// the list for Fruit, here the static_assert below.
template <>
struct framework::EnumMembers<Fruit> {
    static constexpr std::array<framework::EnumMember<Fruit>, 3> list{
        {{Fruit::Apple, "Apple"}, {Fruit::Pear, "Pear"}, {Fruit::BlueBerry, "BlueBerry"}}};
};

namespace {

enum class Unlisted { A, B };

// Checked while compiling: an enumeration without a list has to fail the concept.
static_assert(framework::ListedEnum<Fruit>);
static_assert(!framework::ListedEnum<Unlisted>, "an enumeration without a list is refused");

TEST(ParseEnum, FindsTheMemberByNameIgnoringCase) {
    const std::vector<std::pair<std::string, Fruit>> cases = {
        {"Apple", Fruit::Apple},
        {"apple", Fruit::Apple},
        {"PEAR", Fruit::Pear},
        {"blueberry", Fruit::BlueBerry},
    };
    for (const auto& [text, member] : cases) {
        EXPECT_EQ(Extensions::ParseEnum<Fruit>(text), member) << text;
    }
    // The whole name has to match and spaces are not trimmed, unlike in ParseInt. "1" and "5" are
    // the values of Pear and BlueBerry, but numbers do not stand for members.
    for (const char* text : {"Banana", " Apple", "Appl", "Apples", "1", "5", ""}) {
        EXPECT_THROW(Extensions::ParseEnum<Fruit>(text), std::invalid_argument) << text;
    }
}

// There is one row more than there are line feeds, so a final line feed adds a last row with one
// empty part, and empty contents still give one row. Carriage returns are not removed: after
// "a,b\r\n" the second part is "b\r", which callers reading Windows files have to expect.
TEST(ParseCSVFile, SplitsAtLineFeedsThenAtTheDelimiterKeepingEmptyParts) {
    using Rows = std::vector<std::vector<std::string>>;
    struct Case {
        std::string contents;
        char delimiter;
        Rows rows;
    };
    const std::vector<Case> cases = {
        {"a,b\n\nc", ',', {{"a", "b"}, {""}, {"c"}}},
        {"a,b\r\nc,\r\n", ',', {{"a", "b\r"}, {"c", "\r"}, {""}}},
        {"", ',', {{""}}},
        {"\n", ',', {{""}, {""}}},
        {",,", ',', {{"", "", ""}}},
        {"a;b,c\nd", ';', {{"a", "b,c"}, {"d"}}},
        {"x\ty\t", '\t', {{"x", "y", ""}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Extensions::ParseCSVFile(c.contents, c.delimiter), c.rows) << c.contents;
    }
}

}  // namespace
