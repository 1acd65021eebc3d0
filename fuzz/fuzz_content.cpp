// Content files through the loader and validation the game uses. The first byte of an input picks
// which file of a private copy of content/ it replaces, the rest is that file's text:
//   0 a level file            (LevelLoader::loadLevel with the shipped defaults and palette)
//   1 the normal scene file   2 the challenge scene file
//   3 levels/defaults.json    (the whole normal scene is loaded over it)
//   4 levels/palette.json     (the whole challenge scene is loaded over it)
//   5 resources/GameData.json 6 resources/GameScreen.json (the settings assets)
// The only thing allowed out of the loader is a ContentError: anything else is a finding.
//
// With SLOTSORT_FUZZ_SCENES=1 the input replaces a file the level scenes really read (a level
// replaces the generated level, or the first hand-made one when the first byte's next bit is
// set, and the store then asks for it), and its scene is built in a headless engine and run for a
// few frames, as the game starts it; a ContentError is still the only way out. About thirty inputs
// a second, so a separate, time-bound run.

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "app/ScenarioRunner.h"
#include "engine/prefs/PrefStore.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/ContentReader.h"
#include "engine/resources/Resources.h"
#include "framework/utility/GameData.h"
#include "scenes/GameScreen.h"
#include "scenes/LevelLoader.h"
#include "scenes/Palette.h"
#include "scenes/SceneCatalog.h"

namespace {

namespace fs = std::filesystem;
using fuzz::FuzzSupport;

constexpr int kRoles = 7;
// A scene load and a few frames after it.
constexpr int64_t kFrameCap = 8;

struct Content {
    fs::path root;
    scenes::Palette palette;
    nlohmann::json defaultsDoc;
};

Content* g_content = nullptr;

// Writes text over file for the length of one input and puts the shipped text back after.
class Swap {
  public:
    Swap(fs::path file, std::string_view text) : file_(std::move(file)) {
        original_ = FuzzSupport::read(file_);
        FuzzSupport::write(file_, text);
    }
    ~Swap() { FuzzSupport::write(file_, original_); }

  private:
    fs::path file_;
    std::string original_;
};

void loadAssets() {
    engine::Resources::clearCache();
    framework::GameData::Reset();
    framework::GameData::Instance();
    scenes::GameScreen::loadSettings();
}

void run(int role, std::string_view text) {
    const fs::path& root = g_content->root;
    const fs::path levels = root / "levels";
    switch (role) {
        case 0: {
            fs::path file = levels / "fuzz-level.json";
            FuzzSupport::write(file, text);
            nlohmann::json doc = engine::Resources::parseFile(file);
            engine::ContentReader defaults(levels / "defaults.json", g_content->defaultsDoc);
            scenes::LevelLoader::loadLevel(engine::ContentReader(file, doc), defaults,
                                           g_content->palette);
            break;
        }
        case 1:
        case 2: {
            fs::path file = root / "scenes" / "fuzz-scene.json";
            FuzzSupport::write(file, text);
            scenes::LevelLoader::loadSceneFile(file, role == 2);
            break;
        }
        case 3: {
            Swap swap(levels / "defaults.json", text);
            scenes::LevelLoader::loadScene(scenes::SceneCatalog::kNormalLevel);
            break;
        }
        case 4: {
            Swap swap(levels / "palette.json", text);
            scenes::LevelLoader::loadScene(scenes::SceneCatalog::kChallengeLevel);
            break;
        }
        default: {
            Swap swap(root / "resources" / (role == 5 ? "GameData.json" : "GameScreen.json"), text);
            loadAssets();
            break;
        }
    }
}

// Builds the scene as the game does over a fresh store; customSlot makes the store ask for the
// first hand-made level of the normal scene instead of the generated one.
void buildScene(int scene, bool customSlot) {
    auto run = FuzzSupport::freshRun(kFrameCap);
    engine::Resources::clearCache();
    framework::GameData::Reset();
    if (customSlot) {
        engine::PrefStore& store = engine::PrefStore::current();
        store.setInt("lvlType", 0);
        store.setInt("customLevelIndex", 0);
        store.setString("currentStepOfLevelJson", "[0,0,0,0,3,3,3,3]");
    }
    std::ostringstream out, err;
    app::ScenarioRunner runner(*run->engine, out, err);
    std::istringstream script("load " + std::to_string(scene) + "\nframes 4\n");
    runner.run(script, "content");
}

void runWithScene(int role, bool customSlot, std::string_view text) {
    const fs::path& root = g_content->root;
    const fs::path levels = root / "levels";
    const int normal = scenes::SceneCatalog::kNormalLevel;
    const int challenge = scenes::SceneCatalog::kChallengeLevel;
    struct Target {
        fs::path file;
        int scene;
    };
    const Target targets[kRoles] = {
        {levels / (customSlot ? "normal/00-heart.json" : "procedural.json"), normal},
        {root / "scenes" / "normal.json", normal},
        {root / "scenes" / "challenge.json", challenge},
        {levels / "defaults.json", normal},
        {levels / "palette.json", challenge},
        {root / "resources" / "GameData.json", customSlot ? challenge : normal},
        {root / "resources" / "GameScreen.json", customSlot ? challenge : normal},
    };
    const Target& t = targets[role];
    // The scene reads its content itself, as it does in the game.
    Swap swap(t.file, text);
    buildScene(t.scene, customSlot && t.scene == normal && role == 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (FuzzSupport::withScenes()) {
        FuzzSupport::startGame();
    }
    FuzzSupport::quiet();
    static Content content;
    content.root = FuzzSupport::scratch() / "content";
    fs::copy(SLOTSORT_FUZZ_CONTENT_DIR, content.root, fs::copy_options::recursive);
    scenes::LevelLoader::setContentRoot(content.root);
    engine::Resources::setRoot(content.root / "resources");
    content.palette = scenes::Palette::load(content.root / "levels" / "palette.json");
    content.defaultsDoc = engine::Resources::parseFile(content.root / "levels" / "defaults.json");
    g_content = &content;
    // The shipped content must load, or every input would only test the first error.
    scenes::LevelLoader::loadScene(scenes::SceneCatalog::kNormalLevel);
    scenes::LevelLoader::loadScene(scenes::SceneCatalog::kChallengeLevel);
    loadAssets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    std::string_view text = FuzzSupport::text(data + 1, size - 1);
    try {
        if (FuzzSupport::withScenes()) {
            runWithScene(data[0] % kRoles, (data[0] / kRoles) % 2 == 1, text);
        } else {
            run(data[0] % kRoles, text);
        }
    } catch (const engine::ContentError&) {
        // The documented outcome for content that cannot be used; anything else is a finding.
    }
    return 0;
}
