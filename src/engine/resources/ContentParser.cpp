#include "engine/resources/ContentParser.h"

#include <algorithm>
#include <utility>

#include "engine/resources/ContentError.h"
#include "engine/resources/ContentReader.h"

namespace engine {
namespace {

// Line and column (both from 1) of a byte offset, for messages an editor can jump to.
std::string position(const std::string& text, std::size_t byte) {
    byte = std::min(byte, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(byte - lineStart + 1);
}

// nlohmann prefixes its own id and position; keep only the description.
std::string parserDetail(const char* what) {
    std::string text = what;
    std::size_t colon = text.find(": ");
    return colon == std::string::npos ? text : text.substr(colon + 2);
}

}  // namespace

ContentParser::ContentParser(const std::string& text, const std::filesystem::path& file,
                             nlohmann::json& root)
    : text_(text), file_(file), root_(root) {}

nlohmann::json ContentParser::parse(const std::string& text, const std::filesystem::path& file) {
    nlohmann::json root;
    ContentParser builder(text, file, root);
    try {
        nlohmann::json::sax_parse(text, &builder);
    } catch (const nlohmann::json::exception& e) {
        // Whatever else the library may throw is still the file's fault.
        throw ContentError(file, "", "malformed JSON: " + parserDetail(e.what()));
    }
    return root;
}

nlohmann::json& ContentParser::place(nlohmann::json value) {
    if (open_.empty()) {
        root_ = std::move(value);
        return root_;
    }
    Open& top = open_.back();
    if (top.node->is_array()) {
        top.node->push_back(std::move(value));
        return top.node->back();
    }
    // A repeated key keeps its last value, as the library's own parser does.
    nlohmann::json& slot = (*top.node)[top.key];
    slot = std::move(value);
    return slot;
}

bool ContentParser::open(nlohmann::json container) {
    if (open_.size() >= kMaxDepth) {
        throw ContentError(file_, path(),
                           "expected at most " + std::to_string(kMaxDepth) +
                               " nested objects and arrays, got deeper");
    }
    nlohmann::json& placed = place(std::move(container));
    open_.push_back({&placed, {}});
    return true;
}

std::string ContentParser::path() const {
    std::string out;
    for (std::size_t i = 0; i < open_.size(); ++i) {
        const Open& o = open_[i];
        if (o.node->is_array()) {
            // Outer arrays already hold the element being read; the innermost one is about to.
            std::size_t index = o.node->size() - (i + 1 < open_.size() ? 1 : 0);
            out += "/" + std::to_string(index);
        } else {
            out += "/" + ContentReader::escapeKey(o.key);
        }
    }
    return out.empty() ? "/" : out;
}

bool ContentParser::null() {
    place(nullptr);
    return true;
}

bool ContentParser::boolean(bool value) {
    place(value);
    return true;
}

bool ContentParser::number_integer(number_integer_t value) {
    place(value);
    return true;
}

bool ContentParser::number_unsigned(number_unsigned_t value) {
    place(value);
    return true;
}

bool ContentParser::number_float(number_float_t value, const string_t&) {
    place(value);
    return true;
}

bool ContentParser::string(string_t& value) {
    place(std::move(value));
    return true;
}

bool ContentParser::binary(binary_t& value) {
    place(nlohmann::json::binary(std::move(value)));
    return true;
}

bool ContentParser::start_object(std::size_t) {
    return open(nlohmann::json::object());
}

bool ContentParser::key(string_t& value) {
    open_.back().key = std::move(value);
    return true;
}

bool ContentParser::end_object() {
    open_.pop_back();
    return true;
}

bool ContentParser::start_array(std::size_t) {
    return open(nlohmann::json::array());
}

bool ContentParser::end_array() {
    open_.pop_back();
    return true;
}

bool ContentParser::parse_error(std::size_t, const std::string& lastToken,
                                const nlohmann::detail::exception& error) {
    if (const auto* syntax = dynamic_cast<const nlohmann::json::parse_error*>(&error)) {
        // byte counts from 1 and points at the offending character.
        std::size_t at = syntax->byte > 0 ? syntax->byte - 1 : 0;
        throw ContentError(file_, position(text_, at),
                           "malformed JSON: " + parserDetail(error.what()));
    }
    // The library's only other complaint while parsing: a number no double can hold (1e999).
    throw ContentError(file_, path(), "expected a finite number, got " + lastToken);
}

}  // namespace engine
