#include "platform/Md5.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {
namespace {

TEST(Md5, MatchesTheRfc1321TestSuite) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [input, digest] : cases) {
        EXPECT_EQ(Md5::hex(std::string(input)), digest) << '"' << input << '"';
    }
}

TEST(Md5, BytesGiveTheSameDigestAsText) {
    std::vector<std::uint8_t> abc = {'a', 'b', 'c'};
    EXPECT_EQ(Md5::hex(abc), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Md5::hex(std::vector<std::uint8_t>{}), "d41d8cd98f00b204e9800998ecf8427e");
    // Embedded zero bytes are data, not the end of the text.
    std::string withNul("a\0b", 3);
    EXPECT_EQ(Md5::hex(withNul), Md5::hex(std::vector<std::uint8_t>{'a', 0, 'b'}));
    EXPECT_NE(Md5::hex(withNul), Md5::hex(std::string("a")));
}

}  // namespace
}  // namespace platform
