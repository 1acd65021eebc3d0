/*
 * Builds unique ids by hashing the seed, an @ and the clock in microseconds with MD5, so one seed
 * gives different ids at different times.
 */
#include "kestrio/services/KSAPIHelpers.h"

#include <chrono>

#include "platform/Device.h"
#include "platform/Md5.h"

namespace Kestrio {

std::string KSAPIHelpers::UniqueId(std::string_view seed) {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    return platform::Md5::hex(std::string(seed) + "@" + std::to_string(micros));
}

std::string KSAPIHelpers::DeviceId() {
    return platform::Device::id();
}

}  // namespace Kestrio
