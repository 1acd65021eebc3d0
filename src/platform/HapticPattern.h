/*
 * Lists the haptic patterns and gives each a fixed text that can also be used in constant
 * expressions.
 */
#pragma once
// The predefined feedback patterns game code asks for.

#include <string_view>

namespace platform {

enum class HapticPattern { Selection, Success, Failure, LightImpact };

constexpr std::string_view hapticPatternName(HapticPattern p) {
    switch (p) {
        case HapticPattern::Selection:
            return "Selection";
        case HapticPattern::Success:
            return "Success";
        case HapticPattern::Failure:
            return "Failure";
        case HapticPattern::LightImpact:
            return "LightImpact";
    }
    // Reached only when a number outside the enumerators was cast to the type.
    return "Unknown";
}

}  // namespace platform
