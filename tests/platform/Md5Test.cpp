#include "platform/Md5.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// A configuration that would leave the library only its empty provider, as a system's settings
// might; the digest does not read it. (Under CTest each test runs in a process of its own, so
// the library is set up here first.)
TEST(Md5, DoesNotDependOnTheCryptoLibrarysConfigurationFile) {
    const std::filesystem::path conf =
        std::filesystem::temp_directory_path() / "slotsort-md5-null-provider.cnf";
    {
        std::ofstream out(conf);
        out << "openssl_conf = openssl_init\n"
               "[openssl_init]\nproviders = provider_sect\n"
               "[provider_sect]\nnull = null_sect\n"
               "[null_sect]\nactivate = 1\n";
    }
    ASSERT_EQ(setenv("OPENSSL_CONF", conf.c_str(), 1), 0);
    EXPECT_EQ(Md5::hex(std::string("abc")), "900150983cd24fb0d6963f7d28e17f72");
    unsetenv("OPENSSL_CONF");
    std::filesystem::remove(conf);
}

}  // namespace
}  // namespace platform
