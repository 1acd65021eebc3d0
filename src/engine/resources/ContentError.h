#pragma once
// Content that cannot be used as shipped: a one-line message naming the file, the place in it and
// what was wrong, ready to print before the program stops with status 2.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class ContentError : public std::runtime_error {
  public:
    // "<file>: <where>: <detail>"; where is a JSON path ("/levels/3/moveCount") or a position in
    // the text, and may be empty for problems with the whole file.
    ContentError(const std::filesystem::path& file, std::string_view where,
                 std::string_view detail);

    const std::filesystem::path& file() const { return file_; }
    const std::string& where() const { return where_; }

    // The exit status the program uses for broken content.
    static constexpr int kExitStatus = 2;

  private:
    std::filesystem::path file_;
    std::string where_;
};

}  // namespace engine
