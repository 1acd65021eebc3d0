#include "platform/Md5.h"

#include <openssl/evp.h>

#include "engine/core/Log.h"

namespace platform {
namespace {
std::string digestHex(const void* data, size_t size) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(data, size, md, &len, EVP_md5(), nullptr) != 1) {
        engine::Log::error("MD5 digest is not available from the crypto library");
        return {};
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(len * 2);
    for (unsigned int i = 0; i < len; ++i) {
        out += kDigits[md[i] >> 4];
        out += kDigits[md[i] & 0xf];
    }
    return out;
}
}  // namespace

std::string Md5::hex(std::string_view bytes) {
    return digestHex(bytes.data(), bytes.size());
}

std::string Md5::hex(const std::vector<std::uint8_t>& bytes) {
    return digestHex(bytes.data(), bytes.size());
}

}  // namespace platform
