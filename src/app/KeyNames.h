#pragma once
// Names of keys as scripts write them ("D", "Escape", "F1", "0"), case-insensitive.

#include <optional>
#include <string>
#include <string_view>

#include "engine/input/Key.h"

namespace app {

class KeyNames {
  public:
    static std::optional<engine::Key> parse(std::string_view name);
    // The names parse() takes, for error messages.
    static std::string known();
};

}  // namespace app
