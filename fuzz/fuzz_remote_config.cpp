// The remote configuration: a --remote-config document through RemoteConfig::loadFile, then every
// reader the game and the SDK have over its values (the whole-number settings of the level screen,
// and the SDK's string, integer and boolean reads) for the keys the game asks for and every key
// the document holds. The raw input is also read as one value text by each parser.

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "game/level/RemoteInt.h"
#include "kestrio/services/KSRemoteConfig.h"
#include "platform/RemoteConfig.h"

namespace {

using fuzz::FuzzSupport;

// The whole-number settings the game reads, with the defaults it reads them with.
struct GameKey {
    const char* key;
    const char* fallback;
};
constexpr GameKey kGameKeys[] = {
    {"HintCount", "1"}, {"InterCounter", "3"}, {"RewardedCounter", "5"}};

void readAll(const std::string& key, const char* fallback) {
    int v = game::RemoteInt::get(key, fallback);
    // A text that is no whole number reads as the default, which is one.
    if (!platform::RemoteConfig::hasValue(key) && v != *game::RemoteInt::parse(fallback)) {
        std::fprintf(stderr, "%s without a value read %d, not its default %s\n", key.c_str(), v,
                     fallback);
        std::abort();
    }
    Kestrio::KSRemoteConfig::GetStringValue(key);
    Kestrio::KSRemoteConfig::GetIntValue(key);
    Kestrio::KSRemoteConfig::GetBooleanValue(key);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::quiet();
    for (const GameKey& k : kGameKeys) {
        Kestrio::KSRemoteConfig::AddDefaultValue(k.key, k.fallback);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path file = FuzzSupport::scratch() / "remote-config.json";
    std::string_view text = FuzzSupport::text(data, size);
    FuzzSupport::write(file, text);
    platform::RemoteConfig::reset();
    platform::RemoteConfig::loadFile(file);

    for (const GameKey& k : kGameKeys) {
        readAll(k.key, k.fallback);
    }
    // The keys the document holds, found the same tolerant way the reader parses it.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_object()) {
        for (const auto& [key, value] : doc.items()) {
            readAll(key, "0");
        }
    }

    // The whole input as one value text.
    std::string raw(text);
    game::RemoteInt::parse(raw);
    platform::RemoteConfig::setValue("fuzz.raw", raw);
    readAll("fuzz.raw", "0");
    return 0;
}
