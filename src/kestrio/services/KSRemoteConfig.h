#pragma once
// The SDK's view of the remote configuration: defaults registered by the modules, and typed
// reads over the analytics service's text values.

#include <string>
#include <string_view>

#include "kestrio/core/KSModuleCallbacks.h"

namespace Kestrio {

class KSRemoteConfig {
  public:
    // The value a key reads while the service has none; the first registration wins.
    static void AddDefaultValue(std::string_view key, std::string_view value);
    static std::string GetStringValue(std::string_view key);
    // Whole numbers (with optional sign and white space); anything else reads the default, or 0.
    static int GetIntValue(std::string_view key);
    // "1" and "true" (any case) are true; other numbers are true when not 0.
    static bool GetBooleanValue(std::string_view key);

    // Raised once the remote values are in (the analytics service's fetch).
    static KSModuleCallbacks& Callbacks();
    static bool IsInitialized();

    // Forgets the registered defaults and subscribers (tests).
    static void Reset();
};

}  // namespace Kestrio
