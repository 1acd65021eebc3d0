#pragma once
// A group of countries that can be switched off together.

#include <string>
#include <vector>

#include "framework/helpers/Country.h"

namespace framework {

struct Continent {
    bool isActive = true;
    std::string continentName;
    std::vector<Country> countries;
};

}  // namespace framework
