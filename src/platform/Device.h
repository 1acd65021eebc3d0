#pragma once
// Device facilities: a stable device identifier kept in the data folder (standing in for the
// Android one) and whether the internet is reachable.

#include <filesystem>
#include <string>

namespace platform {

class Device {
  public:
    static constexpr const char* kIdFileName = "device-id";

    // 32 lowercase hex digits (128 random bits), made once per data folder and kept in it.
    static std::string id();
    // The id stored in this file; a missing, empty or corrupt file gets a new id (corruption is
    // logged). If the new id cannot be stored, it still serves this run.
    static std::string loadOrCreateId(const std::filesystem::path& file);
    static bool isValidId(std::string_view text);

    // True unless set otherwise (an --offline run, tests).
    static bool isInternetReachable();
    static void setInternetReachable(bool reachable);

    // Forgets the remembered id (read again on next use) and reports the internet reachable.
    static void reset();
};

}  // namespace platform
