#pragma once
// Integer settings tuned from the remote configuration: fetched as text, read as a signed
// decimal, and the key's default used when the text is not one.

#include <optional>
#include <string_view>

namespace game {

class RemoteInt {
  public:
    static int get(std::string_view key, std::string_view defaultText);
    // A signed decimal integer with optional white space around it, or nothing.
    static std::optional<int> parse(std::string_view text);
};

}  // namespace game
