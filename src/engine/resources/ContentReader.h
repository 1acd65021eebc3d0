#pragma once
// Typed, validated reads from a content JSON document: every failed expectation throws a
// ContentError naming the file, the JSON path ("/levels/3/moveCount") and what was expected.

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/resources/ContentError.h"

namespace engine {

namespace content_detail {
template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};
}  // namespace content_detail

class ContentReader {
  public:
    // Reads node, which must outlive the reader and its children.
    ContentReader(std::filesystem::path file, const nlohmann::json& node);

    const std::filesystem::path& file() const { return file_; }
    // JSON pointer of this node; "" for the document itself.
    const std::string& path() const { return path_; }
    // False for a field or element that is not there; reading it throws "got nothing".
    bool present() const { return node_ != nullptr; }
    // The node itself; throws when it is missing.
    const nlohmann::json& json() const;

    // Object members. child() of a missing key is a missing reader: the error comes from
    // whatever is read from it, so it names the deepest path.
    bool has(std::string_view key) const;
    ContentReader child(std::string_view key) const;
    std::vector<std::string> keys() const;

    // Array elements; an index past the end is a missing reader.
    std::size_t size() const;
    ContentReader at(std::size_t index) const;

    // Supported: bool, integer types, float, double, std::string, nlohmann::json and
    // std::vector of any of these.
    template <typename T>
    T as() const;
    template <typename T>
    T get(std::string_view key) const {
        return child(key).as<T>();
    }
    // Optional field: a missing key gives fallback, a present one must have the right type.
    template <typename T>
    T get(std::string_view key, T fallback) const {
        ContentReader c = child(key);
        return c.present() ? c.as<T>() : fallback;
    }

    // For checks beyond types (ranges, known names): "<file>: <path>: expected <what>, got ...".
    [[noreturn]] void fail(std::string_view expected) const;

  private:
    ContentReader(std::filesystem::path file, const nlohmann::json* node, std::string path);
    const nlohmann::json& require(nlohmann::json::value_t type, const char* expected) const;

    std::filesystem::path file_;
    const nlohmann::json* node_;
    std::string path_;
};

template <typename T>
T ContentReader::as() const {
    if constexpr (std::is_same_v<T, nlohmann::json>) {
        return json();
    } else if constexpr (std::is_same_v<T, bool>) {
        return require(nlohmann::json::value_t::boolean, "boolean").template get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        using Limits = std::numeric_limits<T>;
        if (node_ && node_->is_number_unsigned()) {
            auto u = node_->template get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(Limits::max())) {
                return static_cast<T>(u);
            }
        } else if (node_ && node_->is_number_integer()) {
            auto v = node_->template get<std::int64_t>();
            if (std::is_signed_v<T> && v >= static_cast<std::int64_t>(Limits::min()) &&
                v <= static_cast<std::int64_t>(Limits::max())) {
                return static_cast<T>(v);
            }
        } else if (node_ && node_->is_number_float()) {
            // Tools sometimes write whole numbers as 3.0; take them, but only exactly.
            double d = node_->template get<double>();
            if (std::trunc(d) == d && d >= static_cast<double>(Limits::min()) &&
                d <= static_cast<double>(Limits::max()) && std::fabs(d) < 9007199254740992.0) {
                return static_cast<T>(d);
            }
        }
        if (node_ && node_->is_number()) {
            fail(std::string("integer from ") + std::to_string(Limits::min()) + " to " +
                 std::to_string(Limits::max()));
        }
        fail(std::is_signed_v<T> ? "integer" : "non-negative integer");
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!node_ || !node_->is_number()) {
            fail("number");
        }
        return static_cast<T>(node_->template get<double>());
    } else if constexpr (std::is_same_v<T, std::string>) {
        return require(nlohmann::json::value_t::string, "string").template get<std::string>();
    } else if constexpr (content_detail::IsVector<T>::value) {
        std::size_t n = size();
        T out;
        out.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            out.push_back(at(i).template as<typename T::value_type>());
        }
        return out;
    } else {
        static_assert(sizeof(T) == 0, "ContentReader cannot read this type");
    }
}

}  // namespace engine
