#pragma once
// The country and region a country lookup hands its callers.

#include <string>

namespace framework {

struct Location {
    std::string countryCode;
    std::string regionCode;
};

}  // namespace framework
