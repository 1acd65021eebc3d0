// Stored preferences, as a damaged or hand-edited store would hold them, read by the game. Each
// input line "key=value" stores value under one of the keys the game reads (a whole number where
// the game keeps one, else the text, so a text under a number's key is tried too); "scene=3"
// picks the challenge scene instead of the normal one. Then:
//  - each key reads back through the store the way the game reads it, and a whole number stored
//    reads back the same;
//  - every stored JSON list goes through the level manager's own parser, and a list it accepts
//    must write back to text that reads back the same;
//  - the `prefs` dump of the store must be one JSON object holding every key;
//  - with SLOTSORT_FUZZ_SCENES=1, the level scene is loaded over the store in a headless engine
//    and played the way a script would: a few frames, the start tap, the win key (D) and the
//    progression save after it (tens of milliseconds an input, so a separate, slower run).


#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "app/ScenarioDump.h"
#include "app/ScenarioRunner.h"
#include "engine/prefs/PrefStore.h"
#include "game/level/LevelManager.h"
#include "scenes/SceneCatalog.h"

namespace {

using fuzz::FuzzSupport;

// Loading a scene and a win take about 20 frames; the cap keeps the rest short.
constexpr int64_t kFrameCap = 40;

constexpr std::string_view kJsonKeys[] = {"currentStepOfLevelJson", "completedLevelsJson",
                                          "starCountLevelJson"};
constexpr std::string_view kIntKeys[] = {"ChallengeLevel",
                                         "TargetLevel",
                                         "currentLevel",
                                         "currentLevelText",
                                         "currentLevelTextChallenge",
                                         "customLevelIndex",
                                         "hapticStatus",
                                         "isTutorial",
                                         "levelCounter",
                                         "lvlType",
                                         "proceduralLevelIndex",
                                         "soundStatus",
                                         "totalDiamond",
                                         "unlockCounter"};

template <size_t N>
bool known(const std::string_view (&keys)[N], std::string_view key) {
    for (std::string_view k : keys) {
        if (k == key) {
            return true;
        }
    }
    return false;
}

std::optional<int> wholeNumber(std::string_view text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return v;
}

[[noreturn]] void finding(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

struct Stored {
    int scene = scenes::SceneCatalog::kNormalLevel;
    std::map<std::string, int, std::less<>> ints;  // the last whole number stored per key
};

Stored storeLines(std::string_view text, engine::PrefStore& store) {
    Stored stored;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            continue;
        }
        std::string_view key = line.substr(0, eq);
        std::string_view value = line.substr(eq + 1);
        std::optional<int> number = wholeNumber(value);
        if (key == "scene") {
            stored.scene = value == "3" ? scenes::SceneCatalog::kChallengeLevel
                                        : scenes::SceneCatalog::kNormalLevel;
        } else if (known(kIntKeys, key) && number) {
            store.setInt(key, *number);
            stored.ints.insert_or_assign(std::string(key), *number);
        } else if (known(kIntKeys, key) || known(kJsonKeys, key)) {
            store.setString(key, value);
            stored.ints.erase(std::string(key));
        }
    }
    return stored;
}

void checkReadBack(engine::PrefStore& store, const Stored& stored) {
    for (std::string_view key : kIntKeys) {
        int v = store.getInt(key, -7);
        auto it = stored.ints.find(key);
        if (it != stored.ints.end() && v != it->second) {
            finding(std::string(key) + " stored " + std::to_string(it->second) + " but read " +
                    std::to_string(v));
        }
        store.getString(key, "");
    }
}

void checkLists(engine::PrefStore& store) {
    for (std::string_view key : kJsonKeys) {
        std::string text = store.getString(key, "");
        store.getInt(key, 0);
        std::vector<int32_t> values;
        if (!game::LevelManager::fromJson(text, values)) {
            continue;
        }
        std::vector<int32_t> again;
        std::string written = game::LevelManager::toJson(values);
        if (!game::LevelManager::fromJson(written, again) || again != values) {
            finding(std::string(key) + ": \"" + text + "\" was written back as \"" + written +
                    "\", which reads otherwise");
        }
    }
}

void checkDump(engine::PrefStore& store) {
    std::string dump = app::ScenarioDump::prefs(store);
    nlohmann::json doc = nlohmann::json::parse(dump, nullptr, false);
    if (!doc.is_object() || doc.size() != store.entries().size()) {
        finding("the prefs dump is not one object of every key: " + dump);
    }
}

void playScene(int scene, FuzzSupport::Run& run) {
    std::ostringstream out, err;
    app::ScenarioRunner runner(*run.engine, out, err);
    // One line at a time, so a tap the screen refuses (a level that never starts) still lets
    // the win key and the frames after it run.
    for (std::string line :
         {"load " + std::to_string(scene), std::string("frames 3"), std::string("tap StartButton"),
          std::string("key D"), std::string("frames 3")}) {
        std::istringstream script(line);
        runner.run(script, "stored");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::startGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<FuzzSupport::Run> run;
    if (FuzzSupport::withScenes()) {
        run = FuzzSupport::freshRun(kFrameCap);
    }
    engine::PrefStore& store = engine::PrefStore::current();
    store.clear();
    Stored stored = storeLines(FuzzSupport::text(data, size), store);
    checkReadBack(store, stored);
    checkLists(store);
    checkDump(store);
    if (run) {
        playScene(stored.scene, *run);
    }
    return 0;
}
