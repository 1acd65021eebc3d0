#pragma once
// The template halves of the random choice, JSON, collection and device helpers of Extensions.

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "framework/utility/EnumMembers.h"
#include "platform/AndroidBridge.h"

namespace framework::detail {

// Element types whose "no value" is null: only these can ask for an item unlike nothing.
template <class T>
concept NullComparable = requires(const T& t) {
    { t == nullptr } -> std::convertible_to<bool>;
};

template <class T>
struct SharesOnCopy : std::is_pointer<T> {};
template <class T>
struct SharesOnCopy<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct SharesOnCopy<std::weak_ptr<T>> : std::true_type {};

// Writes stray bytes of broken UTF-8 as U+FFFD instead of refusing the whole value.
inline std::string jsonText(const nlohmann::json& j, int indent) {
    return j.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

inline void checkIndex(const char* what, int index, std::size_t count) {
    if (index < 0 || static_cast<std::size_t>(index) >= count) {
        throw std::out_of_range(
            fmt::format("{}: index {} is outside a list of {}", what, index, count));
    }
}

// The members by ascending value, then the enumeration's default value; `forward` false walks
// that sequence from its end. The entry after the first one equal to v.
template <ListedEnum E>
E stepEnum(E v, bool forward) {
    using U = std::underlying_type_t<E>;
    constexpr std::size_t n = EnumMembers<E>::list.size();
    std::array<E, n + 1> seq{};
    for (std::size_t i = 0; i < n; ++i) {
        seq[i] = EnumMembers<E>::list[i].value;
    }
    std::sort(seq.begin(), seq.begin() + n,
              [](E a, E b) { return static_cast<U>(a) < static_cast<U>(b); });
    seq[n] = E{};
    if (!forward) {
        std::reverse(seq.begin(), seq.end());
    }
    auto it = std::find(seq.begin(), seq.end(), v);
    if (it == seq.end() || it + 1 == seq.end()) {
        throw std::invalid_argument(fmt::format(
            "{} has no {} entry after the value {}", forward ? "GetNextEnum" : "GetPreviousEnum",
            forward ? "next" : "previous", static_cast<long long>(static_cast<U>(v))));
    }
    return *(it + 1);
}

}  // namespace framework::detail
