#pragma once
// MD5 digests (RFC 1321) written as 32 lowercase hexadecimal digits.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Md5 {
  public:
    static std::string hex(std::string_view bytes);
    static std::string hex(const std::vector<std::uint8_t>& bytes);
};

}  // namespace platform
