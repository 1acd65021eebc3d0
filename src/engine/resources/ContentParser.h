#pragma once
// Parses the text of a content file into JSON, turning everything the JSON library can object to
// into a ContentError: malformed text names the line and column, a value that cannot be held (a
// number past the range of a double, nesting too deep to be content) names its JSON path.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class ContentParser : public nlohmann::json_sax<nlohmann::json> {
  public:
    // Objects and arrays deeper than this are refused: no content needs it, and it keeps a
    // hostile file from costing more than its size.
    static constexpr std::size_t kMaxDepth = 128;

    // The document in text, read from file (named in errors only).
    static nlohmann::json parse(const std::string& text, const std::filesystem::path& file);

    bool null() override;
    bool boolean(bool value) override;
    bool number_integer(number_integer_t value) override;
    bool number_unsigned(number_unsigned_t value) override;
    bool number_float(number_float_t value, const string_t& text) override;
    bool string(string_t& value) override;
    bool binary(binary_t& value) override;
    bool start_object(std::size_t elements) override;
    bool key(string_t& value) override;
    bool end_object() override;
    bool start_array(std::size_t elements) override;
    bool end_array() override;
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& error) override;

  private:
    ContentParser(const std::string& text, const std::filesystem::path& file, nlohmann::json& root);

    // Stores a value where the parser stands and returns it where it was stored.
    nlohmann::json& place(nlohmann::json value);
    bool open(nlohmann::json container);
    // JSON pointer of the value being read.
    std::string path() const;

    const std::string& text_;
    const std::filesystem::path& file_;
    nlohmann::json& root_;
    // The open objects and arrays, outermost first, with the key each object is reading.
    struct Open {
        nlohmann::json* node;
        std::string key;
    };
    std::vector<Open> open_;
};

}  // namespace engine
