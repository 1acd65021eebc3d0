#pragma once
// How the two simulated ad networks behave: per network its start-up delay, version and mediated
// networks, and per advert kind the fill rate, load latency, display failures, revenue and the
// times a full-screen advert keeps the player. Read from content/ads/network_profile.json or the
// file given with --ad-profile; the seed of the networks' own generator comes from --seed.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ads/AdStage.h"

namespace platform::ads {

struct FormatProfile {
    double fillRate = 1.0;           // share of loads that fill, 0 to 1
    double latencyMin = 0.5;         // seconds from the load call to its notification
    double latencyMax = 1.5;
    double displayFailureRate = 0.0;  // share of shows that fail to display
    double closeAfter = 5.0;          // seconds before the close control appears
    double watchTime = 15.0;          // rewarded: seconds until the reward is reported
    double refresh = 30.0;            // banner and MREC: seconds between refreshes (0: none)
    double revenue = 0.001;           // reported per impression
};

struct MediatedNetworkProfile {
    std::string name;
    std::string adapterClassName;
    std::string adapterVersion;
    std::string sdkVersion;
    bool bidding = false;
};

struct NetworkProfile {
    std::string displayName;  // shown on the test advert
    std::string version;
    double startupDelay = 0.5;  // seconds the SDK takes to start
    std::vector<MediatedNetworkProfile> mediated;
    std::array<FormatProfile, 5> formats;  // by AdFormat

    const FormatProfile& format(AdFormat f) const { return formats[static_cast<size_t>(f)]; }
    FormatProfile& format(AdFormat f) { return formats[static_cast<size_t>(f)]; }
};

struct AdProfile {
    static constexpr const char* kMaxKey = "max";
    static constexpr const char* kGoogleKey = "google";

    NetworkProfile max;
    NetworkProfile google;

    // Both networks fill everything after the usual latencies.
    static AdProfile defaults();
    // Throws engine::ContentError naming file and JSON path for a field of the wrong type or out
    // of range; fields left out keep the defaults.
    static AdProfile parse(const nlohmann::json& doc, const std::filesystem::path& file);
};

class AdSimulation {
  public:
    static constexpr const char* kDefaultFile = "ads/network_profile.json";

    // The file read at the next profile(); empty: the content folder's default one.
    static void useProfileFile(std::filesystem::path file);
    // For tests: this profile instead of any file.
    static void useProfile(const AdProfile& profile);
    // Loads on first use. A missing default file falls back to AdProfile::defaults() with a
    // warning; a given file that is missing, and any malformed one, throws engine::ContentError.
    static const AdProfile& profile();

    // The seed of the networks' generators (--seed); unset: from the clock.
    static void seed(std::optional<uint32_t> seed);
    // A network's own seed, different per network and fixed by the seed.
    static uint32_t seedFor(const std::string& networkKey);

    static void reset();
};

}  // namespace platform::ads
