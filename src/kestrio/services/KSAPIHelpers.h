#pragma once
// Id helpers of the SDK: short unique ids for events, and the device's id.

#include <string>
#include <string_view>

namespace Kestrio {

class KSAPIHelpers {
  public:
    // 32 hex digits from the seed and the current date and time.
    static std::string UniqueId(std::string_view seed);
    static std::string CreateUniqueId(std::string_view text) { return UniqueId(text); }
    static std::string DeviceId();
};

}  // namespace Kestrio
