#pragma once
// Typed, validated reads from a content JSON document: every failed expectation throws a
// ContentError naming the file, the JSON path ("/levels/3/moveCount") and what was expected.

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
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

    const std::filesystem::path& file() const { return *file_; }
    // JSON pointer of this node from the node the first reader was given; "" for that node.
    std::string path() const;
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

    // A number of type T from lo to hi, both included: "expected a number from 0.01 to 100, got
    // number 0" (integer types say "an integer").
    template <typename T>
    T between(T lo, T hi) const;

    // For checks beyond types (ranges, known names): "<file>: <path>: expected <what>, got ...".
    [[noreturn]] void fail(std::string_view expected) const;

    // A key as one JSON pointer token ("a/b" reads "a~1b").
    static std::string escapeKey(std::string_view key);
    // The shortest text that reads back to value, in the "C" locale.
    static std::string numberText(double value);
    static std::string numberText(float value);

  private:
    // Readers are made by the thousand while a scene is read and their paths are wanted only for
    // an error, so a reader keeps where it is, not its path: the path of a node is found from the
    // top when asked for, and a missing one keeps the node it was looked for in and its key.
    ContentReader(std::shared_ptr<const std::filesystem::path> file, const nlohmann::json* top,
                  const nlohmann::json* node, const nlohmann::json* parent, std::string missing);
    const nlohmann::json& require(nlohmann::json::value_t type, const char* expected) const;

    std::shared_ptr<const std::filesystem::path> file_;
    const nlohmann::json* top_;
    const nlohmann::json* node_;
    // A missing node only: where it was looked for, and its key or index as a pointer token.
    const nlohmann::json* parent_ = nullptr;
    std::string missing_;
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
        double d = node_->template get<double>();
        // Past the type's range a value is infinite (or, for a float, undefined), never content.
        if (!std::isfinite(d)) {
            fail("a finite number");
        }
        if (std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
            fail("a number from " + numberText(std::numeric_limits<T>::lowest()) + " to " +
                 numberText(std::numeric_limits<T>::max()));
        }
        return static_cast<T>(d);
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

template <typename T>
T ContentReader::between(T lo, T hi) const {
    if constexpr (std::is_integral_v<T>) {
        T value = as<T>();
        if (!(value >= lo && value <= hi)) {
            fail("an integer from " + std::to_string(lo) + " to " + std::to_string(hi));
        }
        return value;
    } else {
        // Compared before narrowing, so a value past the type's range names this range.
        double value = as<double>();
        if (!(value >= static_cast<double>(lo) && value <= static_cast<double>(hi))) {
            fail("a number from " + numberText(lo) + " to " + numberText(hi));
        }
        return static_cast<T>(value);
    }
}

}  // namespace engine
