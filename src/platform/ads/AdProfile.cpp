/*
 * Builds the settings of the two simulated networks and keeps the profile and seed in force for
 * the whole process. Parsing starts from the built-in values and lets the document overwrite only
 * the fields it names, so the readers edit a profile in place. What was chosen lives in one shared
 * state: profile() parses on first use, caches the result and returns the cached one until the
 * file is changed or the state reset. Seeds are worked out on request and do not depend on the
 * profile.
 */
#include "platform/ads/AdProfile.h"

#include <chrono>
#include <functional>

#include "engine/core/Log.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/ContentReader.h"
#include "engine/resources/Resources.h"

namespace platform::ads {

namespace {

// Serves both as the list of kinds to read and as the list of names accepted under "formats", so a
// new AdFormat needs an entry here as well as room in NetworkProfile::formats.
constexpr AdFormat kFormats[] = {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner,
                                 AdFormat::AppOpen, AdFormat::MREC};

NetworkProfile defaultNetwork(const char* displayName, const char* version,
                              std::vector<MediatedNetworkProfile> mediated) {
    NetworkProfile n;
    n.displayName = displayName;
    n.version = version;
    n.mediated = std::move(mediated);
    // An app-open advert may be closed at once; every other full-screen one after 5 s.
    n.format(AdFormat::AppOpen).closeAfter = 0;
    return n;
}

// A longer wait than this is a typo, not a network.
constexpr double kMaxSeconds = 3600;

// Runs twice on the same f, first with the shared block and then with the kind's own, so it must
// write only the fields that are present; an absent block changes nothing.
void readFormat(const engine::ContentReader& r, FormatProfile& f) {
    if (!r.present()) {
        return;
    }
    if (!r.json().is_object()) {
        r.fail("an object of advert settings");
    }
    auto number = [&](const char* key, double& out, double lo, double hi) {
        engine::ContentReader c = r.child(key);
        if (c.present()) {
            out = c.between(lo, hi);
        }
    };
    number("fillRate", f.fillRate, 0, 1);
    number("displayFailureRate", f.displayFailureRate, 0, 1);
    number("closeAfter", f.closeAfter, 0, kMaxSeconds);
    number("watchTime", f.watchTime, 0, kMaxSeconds);
    number("refresh", f.refresh, 0, kMaxSeconds);
    number("revenue", f.revenue, 0, 1000);
    engine::ContentReader latency = r.child("latency");
    if (latency.present()) {
        if (!latency.json().is_array() || latency.size() != 2) {
            latency.fail("[min, max] seconds");
        }
        f.latencyMin = latency.at(0).between(0.0, kMaxSeconds);
        // The minimum is read first because it is the lower bound of the maximum: [2, 1] fails, as
        // 1 is below 2.
        f.latencyMax = latency.at(1).between(f.latencyMin, kMaxSeconds);
    }
}

void readNetwork(const engine::ContentReader& r, NetworkProfile& n) {
    if (!r.present()) {
        return;
    }
    n.displayName = r.get<std::string>("name", n.displayName);
    n.version = r.get<std::string>("version", n.version);
    if (r.has("startupDelay")) {
        n.startupDelay = r.child("startupDelay").between(0.0, kMaxSeconds);
    }
    engine::ContentReader mediated = r.child("mediatedNetworks");
    if (mediated.present()) {
        // A given list replaces the built-in one instead of adding to it, so an empty list leaves
        // the network with no mediated networks.
        n.mediated.clear();
        for (size_t i = 0; i < mediated.size(); ++i) {
            engine::ContentReader m = mediated.at(i);
            MediatedNetworkProfile p;
            p.name = m.get<std::string>("name");
            // Without a class name, one is built from the name: "Foo" gives "FooMediationAdapter".
            p.adapterClassName = m.get<std::string>("adapterClassName", p.name + "MediationAdapter");
            p.adapterVersion = m.get<std::string>("adapterVersion", "");
            p.sdkVersion = m.get<std::string>("sdkVersion", "");
            p.bidding = m.get<bool>("bidding", false);
            n.mediated.push_back(std::move(p));
        }
    }
    engine::ContentReader formats = r.child("formats");
    if (!formats.present()) {
        return;
    }
    // The built-in values of each kind, then the "default" block, then the kind's own block.
    for (AdFormat f : kFormats) {
        // With closeAfter 3 under "default" and 10 under "Rewarded", rewarded adverts end at 10
        // and the other kinds at 3, app-open included, whose built-in 0 is overwritten.
        readFormat(formats.child("default"), n.format(f));
        readFormat(formats.child(ToString(f)), n.format(f));
    }
    // A misspelt kind would otherwise be skipped silently and leave the defaults in force, so any
    // unknown key fails.
    for (const std::string& key : formats.keys()) {
        bool known = key == "default";
        for (AdFormat f : kFormats) {
            known = known || key == ToString(f);
        }
        if (!known) {
            formats.child(key).fail("one of default, Interstitial, Rewarded, Banner, AppOpen, MREC");
        }
    }
}

struct State {
    std::filesystem::path file;
    std::optional<AdProfile> profile;
    std::optional<uint32_t> seed;
    // Taken once, when the state is first used, so that without a given seed every seedFor() call
    // in the process still starts from the same base.
    uint32_t clockSeed = static_cast<uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count());
};

State& state() {
    static State s;
    return s;
}

}  // namespace

AdProfile AdProfile::defaults() {
    AdProfile p;
    p.max = defaultNetwork("MAX", "13.0.0",
                           {{"AppLovin", "AppLovinMediationAdapter", "13.0.0", "13.0.0", true},
                            {"Google AdMob", "GoogleMediationAdapter", "23.3.0.1", "23.3.0", false},
                            {"Unity Ads", "UnityAdsMediationAdapter", "4.12.2.0", "4.12.2", true}});
    p.google = defaultNetwork("Google Ads", "23.3.0",
                              {{"AdMob Network", "GADMAdapterGoogleAdMobAds", "23.3.0", "23.3.0",
                                false}});
    return p;
}

AdProfile AdProfile::parse(const nlohmann::json& doc, const std::filesystem::path& file) {
    AdProfile p = defaults();
    engine::ContentReader r(file, doc);
    if (!doc.is_object()) {
        r.fail("an object with \"networks\"");
    }
    engine::ContentReader networks = r.child("networks");
    if (networks.present()) {
        // Names are checked before either network is read; a network that is left out keeps its
        // defaults.
        for (const std::string& key : networks.keys()) {
            if (key != kMaxKey && key != kGoogleKey) {
                networks.child(key).fail("a network named max or google");
            }
        }
        readNetwork(networks.child(kMaxKey), p.max);
        readNetwork(networks.child(kGoogleKey), p.google);
    }
    return p;
}

void AdSimulation::useProfileFile(std::filesystem::path file) {
    state().file = std::move(file);
    // Dropping the cached profile makes the next profile() read the new file. It also ends the
    // life of any reference profile() returned before.
    state().profile.reset();
}

void AdSimulation::useProfile(const AdProfile& profile) {
    // profile() looks at this value before any file, so it wins until useProfileFile() or reset()
    // clears it.
    state().profile = profile;
}

const AdProfile& AdSimulation::profile() {
    State& s = state();
    if (!s.profile) {
        if (!s.file.empty()) {
            // A chosen file is parsed without checking that it exists, so a wrong path is an error
            // and not a quiet fallback. If parsing throws, nothing is cached and the next call
            // tries again.
            s.profile = AdProfile::parse(engine::Resources::parseFile(s.file), s.file);
        } else {
            std::filesystem::path file = engine::Resources::root().parent_path() / kDefaultFile;
            std::error_code ec;
            // With the error code overload, a failed lookup counts as a missing file instead of
            // throwing.
            if (std::filesystem::exists(file, ec)) {
                s.profile = AdProfile::parse(engine::Resources::parseFile(file), file);
            } else {
                engine::Log::warn("Ad network profile {} is missing; every advert fills",
                                  file.string());
                s.profile = AdProfile::defaults();
            }
        }
    }
    return *s.profile;
}

void AdSimulation::seed(std::optional<uint32_t> seed) {
    state().seed = seed;
}

uint32_t AdSimulation::seedFor(const std::string& networkKey) {
    uint32_t base = state().seed.value_or(state().clockSeed);
    // Mixing in the key's hash gives each network its own sequence from one base. The hash depends
    // on the standard library, so the same seed may give other values on another platform.
    return base ^ static_cast<uint32_t>(std::hash<std::string>{}(networkKey));
}

void AdSimulation::reset() {
    // The clock seed is kept, so unseeded runs after a reset repeat the same network seeds.
    state().file.clear();
    state().profile.reset();
    state().seed.reset();
}

}  // namespace platform::ads
