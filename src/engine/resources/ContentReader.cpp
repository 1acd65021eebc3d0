#include "engine/resources/ContentReader.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace engine {
namespace {

// Long strings are cut so the error stays one readable line.
constexpr std::size_t kShownChars = 40;

// Cuts text to at most n bytes without splitting a UTF-8 sequence.
std::string cut(std::string text, std::size_t n) {
    if (text.size() <= n) {
        return text;
    }
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) {
        --n;
    }
    return text.substr(0, n) + "...";
}

template <typename F>
std::string shortest(F value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("?");
}

std::string describe(const nlohmann::json* node) {
    if (node == nullptr) {
        return "nothing";
    }
    switch (node->type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "object";
        case nlohmann::json::value_t::array:
            return "array";
        case nlohmann::json::value_t::string:
            // Replaces what is not UTF-8 rather than throwing while the message is made.
            return "string " +
                   cut(node->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                       kShownChars);
        case nlohmann::json::value_t::boolean:
            return "boolean " + node->dump();
        case nlohmann::json::value_t::number_float:
            // The library writes a value that is not finite as null.
            return "number " + shortest(node->get<double>());
        default:
            return "number " + node->dump();
    }
}

// Appends the JSON pointer of target below at to out; false, leaving out as it was, when target
// is not at or below it.
bool pointerTo(const nlohmann::json& at, const nlohmann::json* target, std::string& out) {
    if (&at == target) {
        return true;
    }
    const std::size_t kept = out.size();
    if (at.is_object()) {
        for (auto it = at.begin(); it != at.end(); ++it) {
            out += '/';
            out += ContentReader::escapeKey(it.key());
            if (pointerTo(it.value(), target, out)) {
                return true;
            }
            out.resize(kept);
        }
    } else if (at.is_array()) {
        for (std::size_t i = 0; i < at.size(); ++i) {
            out += '/';
            out += std::to_string(i);
            if (pointerTo(at[i], target, out)) {
                return true;
            }
            out.resize(kept);
        }
    }
    return false;
}

}  // namespace

ContentReader::ContentReader(std::filesystem::path file, const nlohmann::json& node)
    : ContentReader(std::make_shared<const std::filesystem::path>(std::move(file)), &node, &node,
                    nullptr, {}) {}

ContentReader::ContentReader(std::shared_ptr<const std::filesystem::path> file,
                             const nlohmann::json* top, const nlohmann::json* node,
                             const nlohmann::json* parent, std::string missing)
    : file_(std::move(file)),
      top_(top),
      node_(node),
      parent_(node ? nullptr : parent),
      missing_(node ? std::string() : std::move(missing)) {}

std::string ContentReader::path() const {
    std::string out;
    if (node_) {
        pointerTo(*top_, node_, out);
    } else if (parent_) {
        pointerTo(*top_, parent_, out);
        out += '/';
        out += missing_;
    }
    return out;
}

const nlohmann::json& ContentReader::json() const {
    if (!node_) {
        fail("value");
    }
    return *node_;
}

const nlohmann::json& ContentReader::require(nlohmann::json::value_t type,
                                             const char* expected) const {
    if (!node_ || node_->type() != type) {
        fail(expected);
    }
    return *node_;
}

bool ContentReader::has(std::string_view key) const {
    return node_ && node_->is_object() && node_->contains(key);
}

ContentReader ContentReader::child(std::string_view key) const {
    const nlohmann::json& object = require(nlohmann::json::value_t::object, "object");
    auto it = object.find(key);
    if (it == object.end()) {
        return ContentReader(file_, top_, nullptr, &object, escapeKey(key));
    }
    return ContentReader(file_, top_, &*it, nullptr, {});
}

std::vector<std::string> ContentReader::keys() const {
    const nlohmann::json& object = require(nlohmann::json::value_t::object, "object");
    std::vector<std::string> out;
    out.reserve(object.size());
    for (auto it = object.begin(); it != object.end(); ++it) {
        out.push_back(it.key());
    }
    return out;
}

std::size_t ContentReader::size() const {
    return require(nlohmann::json::value_t::array, "array").size();
}

ContentReader ContentReader::at(std::size_t index) const {
    const nlohmann::json& array = require(nlohmann::json::value_t::array, "array");
    if (index >= array.size()) {
        return ContentReader(file_, top_, nullptr, &array, std::to_string(index));
    }
    return ContentReader(file_, top_, &array[index], nullptr, {});
}

std::string ContentReader::numberText(double value) {
    return shortest(value);
}

std::string ContentReader::numberText(float value) {
    return shortest(value);
}

// JSON pointer escaping, so keys holding '/' or '~' still give an unambiguous path.
std::string ContentReader::escapeKey(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

void ContentReader::fail(std::string_view expected) const {
    const std::string where = path();
    throw ContentError(*file_, where.empty() ? "/" : where,
                       "expected " + std::string(expected) + ", got " + describe(node_));
}

}  // namespace engine
