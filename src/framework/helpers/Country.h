#pragma once
// A country the fake opponents come from: its flag and the person names used there.

#include <string>
#include <vector>

namespace framework {

struct Country {
    bool isActive = false;
    std::string countryName;
    // Sprite name; empty for none.
    std::string flag;
    std::vector<std::string> names;
};

}  // namespace framework
