// Content files through the loader and validation the game uses. The first byte of an input picks
// which file of a private copy of content/ it replaces, the rest is that file's text:
//   0 a level file            (LevelLoader::loadLevel with the shipped defaults and palette)
//   1 the normal scene file   2 the challenge scene file
//   3 levels/defaults.json    (the whole normal scene is loaded over it)
//   4 levels/palette.json     (the whole challenge scene is loaded over it)
//   5 resources/GameData.json 6 resources/GameScreen.json (the settings assets)
// The only thing allowed out of the loader is a ContentError: anything else is a finding.
//
// SLOTSORT_FUZZ_SKIP_KNOWN=1 passes over inputs that only hit the known fault of a number too
// large for a double ("1e999"), which leaves the JSON parser as its out-of-range error instead of
// a ContentError (reproducer: findings/content/number-overflow-palette), so a run can look past
// it until the loader maps that error too. Without it the fault stops the run, as it should.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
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
        run(data[0] % kRoles, text);
    } catch (const engine::ContentError&) {
        // The documented outcome for content that cannot be used.
    } catch (const nlohmann::json::out_of_range& e) {
        static const bool skipKnown = [] {
            const char* v = std::getenv("SLOTSORT_FUZZ_SKIP_KNOWN");
            return v && std::string_view(v) == "1";
        }();
        // 406: a number the parser cannot hold; anything else is new.
        if (!skipKnown || e.id != 406) {
            throw;
        }
    }
    return 0;
}
