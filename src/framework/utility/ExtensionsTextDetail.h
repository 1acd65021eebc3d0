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

namespace framework {

// An enumeration whose members can be found by name. It lists them once, next to its definition,
// in a function found by argument-dependent lookup (in the enumeration's namespace, or as a friend
// in its class), returning any range of (name, member) pairs:
//
//   enum class Fruit { Apple, Pear };
//   constexpr std::array<std::pair<std::string_view, Fruit>, 2> enumMembers(Fruit) {
//       return {{{"Apple", Fruit::Apple}, {"Pear", Fruit::Pear}}};
//   }
//
// A plain table rather than reflection tricks: the names are the ones the enumeration chose, and an
// enumeration without a table is a compile error at the call, not a silent miss at run time.
template <class E>
concept EnumWithNames = std::is_enum_v<E> && requires {
    { *std::begin(enumMembers(E{})) } -> std::convertible_to<std::pair<std::string_view, E>>;
};

namespace detail {

// 'A'..'Z' against 'a'..'z'; every other byte must match exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b);
[[noreturn]] void throwUnknownMemberName(std::string_view text);

}  // namespace detail

}  // namespace framework
