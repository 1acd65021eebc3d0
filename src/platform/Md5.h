#pragma once
// MD5 digests (OpenSSL) written as 32 lowercase hexadecimal digits. The first digest sets the
// library up for this alone (see Md5.cpp): no configuration file, no old-style name tables.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Md5 {
  public:
    // Empty (with an error logged) only if the crypto library refuses MD5.
    static std::string hex(std::string_view bytes);
    static std::string hex(const std::vector<std::uint8_t>& bytes);
};

}  // namespace platform
