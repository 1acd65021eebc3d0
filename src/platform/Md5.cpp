#include "platform/Md5.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform {
namespace {

// RFC 1321, worked here rather than through a crypto library: the digests are short keys, and
// bringing a library's digest machinery up for the first one costs more than a thousand of them.
class Digest {
  public:
    void add(const unsigned char* data, size_t size) {
        length_ += size;
        while (size > 0) {
            size_t take = std::min(size, sizeof block_ - used_);
            std::memcpy(block_ + used_, data, take);
            used_ += take;
            data += take;
            size -= take;
            if (used_ == sizeof block_) {
                mix(block_);
                used_ = 0;
            }
        }
    }

    std::array<unsigned char, 16> finish() {
        const std::uint64_t bits = static_cast<std::uint64_t>(length_) * 8;
        static const unsigned char kPad[64] = {0x80};
        add(kPad, used_ < 56 ? 56 - used_ : 120 - used_);
        unsigned char tail[8];
        for (int i = 0; i < 8; ++i) {
            tail[i] = static_cast<unsigned char>(bits >> (8 * i));
        }
        add(tail, sizeof tail);
        std::array<unsigned char, 16> out{};
        for (int i = 0; i < 16; ++i) {
            out[static_cast<size_t>(i)] = static_cast<unsigned char>(state_[i / 4] >> (8 * (i % 4)));
        }
        return out;
    }

  private:
    static std::uint32_t rotl(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

    void mix(const unsigned char* p) {
        // The integer parts of 2^32 |sin(i + 1)|, and the rotation of each step by round.
        static constexpr std::uint32_t kSine[64] = {
            0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613,
            0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193,
            0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d,
            0x02441453, 0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
            0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122,
            0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
            0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244,
            0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
            0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb,
            0xeb86d391};
        static constexpr int kTurn[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23},
                                            {6, 10, 15, 21}};
        std::uint32_t m[16];
        for (int i = 0; i < 16; ++i) {
            m[i] = static_cast<std::uint32_t>(p[4 * i]) |
                   static_cast<std::uint32_t>(p[4 * i + 1]) << 8 |
                   static_cast<std::uint32_t>(p[4 * i + 2]) << 16 |
                   static_cast<std::uint32_t>(p[4 * i + 3]) << 24;
        }
        std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
        for (int i = 0; i < 64; ++i) {
            const int round = i / 16;
            std::uint32_t f = 0;
            int word = 0;
            switch (round) {
                case 0:
                    f = (b & c) | (~b & d);
                    word = i;
                    break;
                case 1:
                    f = (d & b) | (~d & c);
                    word = (5 * i + 1) % 16;
                    break;
                case 2:
                    f = b ^ c ^ d;
                    word = (3 * i + 5) % 16;
                    break;
                default:
                    f = c ^ (b | ~d);
                    word = (7 * i) % 16;
                    break;
            }
            const std::uint32_t next = b + rotl(a + f + kSine[i] + m[word], kTurn[round][i % 4]);
            a = d;
            d = c;
            c = b;
            b = next;
        }
        state_[0] += a;
        state_[1] += b;
        state_[2] += c;
        state_[3] += d;
    }

    std::uint32_t state_[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    unsigned char block_[64] = {};
    size_t used_ = 0;
    size_t length_ = 0;
};

std::string digestHex(const void* data, size_t size) {
    Digest digest;
    digest.add(static_cast<const unsigned char*>(data), size);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (unsigned char byte : digest.finish()) {
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0xf];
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
