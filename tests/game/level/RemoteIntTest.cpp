// Whole-number settings from the remote configuration, with their defaults.

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "game/level/RemoteInt.h"
#include "platform/RemoteConfig.h"

namespace {

using game::RemoteInt;

TEST(RemoteInt, ReadsSignedDecimalsWithSpaceAround) {
    // One leading sign and surrounding white space, tabs and newlines included, are accepted.
    const std::pair<const char*, int> good[] = {{"1", 1},  {" 42 ", 42},     {"-3", -3},
                                                {"+4", 4}, {"\t200\n", 200}, {"0", 0}};
    for (auto [text, value] : good) {
        SCOPED_TRACE(text);
        // Checked with ASSERT because reading the value of an empty optional is undefined.
        ASSERT_TRUE(RemoteInt::parse(text).has_value());
        EXPECT_EQ(*RemoteInt::parse(text), value);
    }
    // The whole text must be one number: no fraction, trailing letter, second sign or second
    // number, and nothing beyond the range of int.
    for (const char* text : {"", " ", "abc", "1.5", "3x", "+-4", "--1", "1 2", "99999999999"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(RemoteInt::parse(text).has_value());
    }
}

TEST(RemoteInt, FallsBackToTheDefaultText) {
    // The configuration is static, so it is cleared here and again at the end to keep values from
    // leaking between tests.
    platform::RemoteConfig::reset();
    EXPECT_EQ(RemoteInt::get("HintCount", "1"), 1);
    platform::RemoteConfig::setValue("HintCount", " 3 ");
    EXPECT_EQ(RemoteInt::get("HintCount", "1"), 3);
    platform::RemoteConfig::setValue("HintCount", "lots");
    // Set up before the read, so it catches the message naming the unreadable key.
    engine::LogCapture log;
    EXPECT_EQ(RemoteInt::get("HintCount", "1"), 1);
    EXPECT_TRUE(log.contains("HintCount"));
    platform::RemoteConfig::reset();
}

}  // namespace
