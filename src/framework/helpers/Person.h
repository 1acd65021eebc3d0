#pragma once
// A fake opponent: a name and the country it comes from.

#include <string>
#include <utility>

#include "framework/helpers/Country.h"

namespace framework {

struct Person {
    std::string name;
    Country country;

    Person(std::string name_, Country country_)
        : name(std::move(name_)), country(std::move(country_)) {}
};

}  // namespace framework
