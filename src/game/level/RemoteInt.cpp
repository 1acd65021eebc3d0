/*
 * Reads whole numbers from remote text. get fetches the value and parse accepts it only if all of
 * the trimmed text is one number that fits an int; otherwise the default text is parsed the same
 * way, and 0 is returned if that fails too.
 */
#include "game/level/RemoteInt.h"

#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "platform/RemoteConfig.h"

namespace game {

std::optional<int> RemoteInt::parse(std::string_view text) {
    auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    // std::from_chars accepts a minus but no plus, so the plus is removed here. "+-5" is refused
    // first, as the rest would parse as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

int RemoteInt::get(std::string_view key, std::string_view defaultText) {
    std::string text = platform::RemoteConfig::getValue(key, defaultText);
    if (auto v = parse(text)) {
        return *v;
    }
    engine::Log::warn("Remote value {} = \"{}\" is not a whole number; using {}.", key, text,
                      defaultText);
    return parse(defaultText).value_or(0);
}

}  // namespace game
