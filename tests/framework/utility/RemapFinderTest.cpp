// The tuning aid that evaluates every remap variant at once.

#include "framework/utility/RemapFinder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/LogCapture.h"
#include "engine/resources/ContentReader.h"
#include "framework/utility/Extensions.h"

namespace {

using framework::Extensions;
using framework::RemapFinder;
using framework::RemapType;

// fk, f1 first.
constexpr float RemapFinder::*kFields[24] = {
    &RemapFinder::f1,  &RemapFinder::f2,  &RemapFinder::f3,  &RemapFinder::f4,  &RemapFinder::f5,
    &RemapFinder::f6,  &RemapFinder::f7,  &RemapFinder::f8,  &RemapFinder::f9,  &RemapFinder::f10,
    &RemapFinder::f11, &RemapFinder::f12, &RemapFinder::f13, &RemapFinder::f14, &RemapFinder::f15,
    &RemapFinder::f16, &RemapFinder::f17, &RemapFinder::f18, &RemapFinder::f19, &RemapFinder::f20,
    &RemapFinder::f21, &RemapFinder::f22, &RemapFinder::f23, &RemapFinder::f24,
};

// The input range is min1..max1 and the output range min2..max2, in the order the Remap calls
// below take them.
struct Ends {
    float min1, max1, min2, max2;
};

TEST(RemapFinder, StartsEmptyWithoutLogging) {
    RemapFinder finder;
    // Walking kFields instead of naming members means a field left without an initialiser cannot
    // slip through.
    for (float RemapFinder::*field : kFields) {
        EXPECT_EQ(finder.*field, 0.0f);
    }
    EXPECT_FALSE(finder.Log);
}

// Generic ends tell the twelve distinct lines apart; making two ends equal tells apart the two
// members of each pair that draw the same line (their infinities have opposite signs).
TEST(RemapFinder, EachFieldHoldsTheVariantOfItsName) {
    const Ends cases[] = {
        {1, 3, 7, 15},  {2, 2, 7, 15}, {1, 7, 7, 15}, {1, 3, 1, 15},
        {1, 15, 7, 15}, {1, 3, 3, 15}, {1, 3, 7, 3},  {1, 3, 7, 7},
    };
    for (const Ends& e : cases) {
        for (float value : {2.5f, 1.0f, 7.0f}) {
            // A new finder for each value starts with zeros, so a field that Remap did not write
            // shows 0 and not the result of the value before.
            RemapFinder finder;
            finder.Remap(value, e.min1, e.max1, e.min2, e.max2);
            // kFields[k] is f(k+1), so this holds only while RemapType numbers its variants from 0
            // in the same order: k = 8 checks f9 against variant 8.
            for (int k = 0; k < 24; ++k) {
                const float expected = Extensions::Remap(static_cast<RemapType>(k), value, e.min1,
                                                         e.max1, e.min2, e.max2);
                const float got = finder.*kFields[k];
                // Exact equality also accepts infinities of the same sign. NaN never equals
                // itself, so a field and its variant agree on NaN only through the second half.
                EXPECT_TRUE(got == expected || (std::isnan(got) && std::isnan(expected)))
                    << "f" << k + 1 << " is " << got << ", variant gives " << expected << " for "
                    << value << " over " << e.min1 << " " << e.max1 << " " << e.min2 << " "
                    << e.max2;
            }
        }
    }
}

TEST(RemapFinder, LogsOneDebugLineOfTheResultsRunTogether) {
    engine::LogCapture log;
    RemapFinder finder;
    finder.Remap(1, 1, 3, 7, 15);
    EXPECT_TRUE(log.lines().empty()) << "logged without Log set";
    // Results are stored whether or not Log is set; only the message depends on it.
    EXPECT_EQ(finder.f9, 22.0f);

    finder.Log = true;
    finder.Remap(1, 1, 3, 7, 15);
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    // The literals below join without a separator into text that begins 31577153. One literal per
    // field keeps it readable: the ninth is f9, the same 22 as checked above.
    EXPECT_EQ(lines[0].level, spdlog::level::debug);
    // f1 .. f24 of 1 over 1..3 and 7..15, worked out by hand.
    EXPECT_EQ(lines[0].text,
              "3"
              "15"
              "7"
              "7"
              "15"
              "3"
              "15"
              "3"
              "22"
              "-6"
              "-0.5"
              "4.5"
              "15"
              "7"
              "-6"
              "22"
              "0"
              "8"
              "3"
              "7"
              "4.5"
              "-0.5"
              "8"
              "0");
}

TEST(RemapFinder, LogsTheNumberTextOfInfinitiesAndNaN) {
    engine::LogCapture log;
    RemapFinder finder;
    finder.Log = true;
    // Value, min1 and max1 are all 2, so differences between them are zero and dividing one by
    // another gives NaN.
    finder.Remap(2, 2, 2, 0.1f, 4);
    ASSERT_EQ(log.lines().size(), 1u);
    std::string expected;
    // The expected text takes the fields in f1 to f24 order and formats each with numberText, so
    // it pins both the order and the number format of the log.
    for (float RemapFinder::*field : kFields) {
        expected += engine::ContentReader::numberText(finder.*field);
    }
    EXPECT_EQ(log.lines()[0].text, expected);
    EXPECT_NE(expected.find("nan"), std::string::npos);  // f3: 0 / 0
    EXPECT_NE(expected.find("0.1"), std::string::npos);  // shortest text, not 0.100000001
}

}  // namespace
