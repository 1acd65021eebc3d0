#pragma once
// Remote configuration of the analytics service, simulated from a local JSON file: text values
// by key, each read with the caller's default.
//
// Values are readable as soon as they are loaded or set. The fetch (started by
// Analytics::initialize(), or startFetch()) only decides when the service reports itself
// initialised: after the fetch delay in unscaled engine time, through a delayed call of the
// running engine (without an engine, at once).

#include <cstddef>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

class RemoteConfig {
  public:
    // The key's text, or defaultText when the service has no value for it.
    static std::string getValue(std::string_view key, std::string_view defaultText);
    static bool hasValue(std::string_view key);
    static void setValue(std::string key, std::string text);

    // A remote configuration is a few hundred bytes; no file over this is read.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;
    // A file over kMaxFileBytes, or one that never ends (a device such as /dev/zero): reading
    // it whole would only fill memory. what() is one line naming the file.
    class Refused : public std::runtime_error {
      public:
        using std::runtime_error::runtime_error;
    };

    // A JSON object of key -> string, number or boolean. Numbers come back as their text
    // (integers without a decimal point), booleans as "true"/"false". A file that is missing,
    // a folder, malformed or not an object is logged and changes nothing; a value of another
    // type is logged and skipped. Returns whether the file was taken. Reads at most
    // kMaxFileBytes and throws Refused past that, having changed nothing.
    static bool loadFile(const std::filesystem::path& path);

    // Seconds between starting the fetch and reporting initialised (0 by default).
    static void setFetchDelay(float seconds);
    static float fetchDelay();
    // A second call does nothing.
    static void startFetch();
    static bool isInitialized();
    // Delivered on the engine's loop once initialised (soon, if it already is).
    static void onInitialized(std::function<void()> callback);

    // No values, not initialised, no delay, no pending callbacks.
    static void reset();
};

}  // namespace platform
