#pragma once
// What the text, parsing and date helpers of Extensions need before the class: the date-time value
// they read and write, and the way an enumeration tells them its members' names.

#include <chrono>
#include <concepts>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>
#include "framework/utility/EnumMembers.h"

namespace framework {

namespace detail {

// 'A'..'Z' against 'a'..'z'; every other byte must match exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b);
[[noreturn]] void throwUnknownMemberName(std::string_view text);

}  // namespace detail

}  // namespace framework
