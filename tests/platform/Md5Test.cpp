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

// Texts that end just before, on and just after the 56-byte mark where the length goes and the
// 64-byte block edge, and ones of many blocks, against digests of a reference implementation.
TEST(Md5, LengthsAroundTheBlockEdgesMatchTheReference) {
    const std::pair<size_t, const char*> cases[] = {
        {55, "ef1772b6dff9a122358552954ad0df65"},
        {56, "3b0c8ac703f828b04c6c197006d17218"},
        {57, "652b906d60af96844ebd21b674f35e93"},
        {63, "b06521f39153d618550606be297466d5"},
        {64, "014842d480b571495a4a0363793f7367"},
        {65, "c743a45e0d2e6a95cb859adae0248435"},
        {119, "8a7bd0732ed6a28ce75f6dabc90e1613"},
        {120, "5f61c0ccad4cac44c75ff505e1f1e537"},
        {128, "e510683b3f5ffe4093d021808bc6ff70"},
        {1000, "cabe45dcc9ae5b66ba86600cca6b8ba8"},
        {1000000, "7707d6ae4e027c70eea2a935c2296f21"},
    };
    for (const auto& [length, digest] : cases) {
        EXPECT_EQ(Md5::hex(std::string(length, 'a')), digest) << length << " times 'a'";
    }
    // Every byte value, three times over.
    std::vector<std::uint8_t> all;
    for (int round = 0; round < 3; ++round) {
        for (int b = 0; b < 256; ++b) {
            all.push_back(static_cast<std::uint8_t>(b));
        }
    }
    EXPECT_EQ(Md5::hex(all), "e6899eaaf06fd702f3ed3f988eb19362");
}

}  // namespace
}  // namespace platform
