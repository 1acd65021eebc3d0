#include "platform/Md5.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include "engine/core/Log.h"

namespace platform {
namespace {
// MD5 from the library's built-in provider, fetched once and kept for the run. The digest needs
// nothing else, and nothing else in the program uses the library. So the library is set up without
// reading its configuration file and without filling its table of old-style algorithm names (from
// which it would then copy every name into its provider name map): together nine tenths of what the
// first digest cost. Code that one day wants the old lookups (EVP_get_digestbyname and the
// like) gets nothing from them in this program: it should fetch (EVP_MD_fetch) instead.
const EVP_MD* md5() {
    static const EVP_MD* const md = [] {
        constexpr uint64_t kOptions = OPENSSL_INIT_NO_LOAD_CONFIG |
                                      OPENSSL_INIT_NO_ADD_ALL_CIPHERS |
                                      OPENSSL_INIT_NO_ADD_ALL_DIGESTS;
        if (OPENSSL_init_crypto(kOptions, nullptr) != 1) {
            engine::Log::warn("The crypto library could not be set up for MD5 alone");
        }
        return EVP_MD_fetch(nullptr, "MD5", nullptr);
    }();
    return md;
}

std::string digestHex(const void* data, size_t size) {
    const EVP_MD* md5Digest = md5();
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!md5Digest || EVP_Digest(data, size, md, &len, md5Digest, nullptr) != 1) {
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
