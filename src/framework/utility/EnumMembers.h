#pragma once
// The members of an enumeration, for the helpers that walk or name them. C++ cannot list an
// enumeration's members by itself, so each enumeration that wants this says so once:
//
//   template <>
//   struct framework::EnumMembers<Fruit> {
//       static constexpr std::array<framework::EnumMember<Fruit>, 2> list{
//           {{Fruit::Apple, "Apple"}, {Fruit::Pear, "Pear"}}};
//   };
//
// The list may be in any order; helpers that need the members by value sort a copy.

#include <string_view>
#include <type_traits>

namespace framework {

template <class E>
struct EnumMember {
    E value;
    std::string_view name;
};

// Left undefined on purpose: an enumeration without a list is a compile error at the helper.
template <class E>
struct EnumMembers;

template <class E>
concept ListedEnum = std::is_enum_v<E> && requires {
    {EnumMembers<E>::list.size()};
    { EnumMembers<E>::list[0].value } -> std::convertible_to<E>;
};

}  // namespace framework
