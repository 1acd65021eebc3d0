// A level scene whose settings assets are broken stops its load with the one-line ContentError
// the program prints before it exits with status 2, in both level scenes; nothing of the scene is
// made first, so no creation hook meets the broken asset.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"
#include "framework/utility/GameData.h"
#include "game/board/TriangleCalculator.h"
#include "scenes/LevelHarness.h"
#include "scenes/SceneCatalog.h"

namespace {

namespace fs = std::filesystem;
using scenes::SceneCatalog;

const fs::path kResources = fs::path(SLOTSORT_CONTENT_DIR) / "resources";

// The shipped resources folder with one file's text replaced, as the resources root.
class BrokenResources {
  public:
    BrokenResources(const std::string& file, const std::string& text) {
        fs::copy(kResources, dir_.path(), fs::copy_options::recursive);
        std::ofstream(dir_.path() / file) << text;
        engine::Resources::setRoot(dir_.path());
        framework::GameData::Reset();
    }
    ~BrokenResources() {
        engine::Resources::setRoot(kResources);
        framework::GameData::Reset();
    }
    const fs::path& root() const { return dir_.path(); }

  private:
    scenes_test::TempDir dir_;
};

struct BadAsset {
    const char* what;
    const char* file;
    const char* text;
    // Where the message must point ("" for the whole resources folder) and what it must say.
    const char* where;
    const char* says;
};

void PrintTo(const BadAsset& c, std::ostream* os) {
    *os << c.what;
}

class BrokenSettings : public ::testing::TestWithParam<std::tuple<BadAsset, int>> {};

TEST_P(BrokenSettings, StopTheSceneLoadWithOneLine) {
    const auto& [c, scene] = GetParam();
    BrokenResources resources(c.file, c.text);
    engine::Engine e;
    SceneCatalog::registerAll(e);
    e.loadScene(scene);
    try {
        e.frame();
        FAIL() << c.what << ": the scene loaded";
    } catch (const engine::ContentError& error) {
        std::string message = error.what();
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        fs::path named = *c.where ? resources.root() / c.file : resources.root();
        EXPECT_EQ(error.file(), named) << message;
        EXPECT_EQ(error.where(), c.where) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
    // Nothing of the broken scene was made.
    EXPECT_EQ(e.objectCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSettings,
    ::testing::Combine(
        ::testing::Values(
            BadAsset{"game data empty", "GameData.json", "{}", "",
                     "Could not find any singleton scriptable object"},
            BadAsset{"game data malformed", "GameData.json", R"({"type": "GameData",)",
                     "line 1, column 21", "malformed JSON"},
            BadAsset{"game data ill typed", "GameData.json",
                     R"({"type": "GameData", "timeScale": "fast"})", "/timeScale",
                     "expected number"},
            BadAsset{"negative time scale", "GameData.json",
                     R"({"type": "GameData", "timeScale": -1})", "/timeScale",
                     "expected a number from 0.01 to 100, got number -1"},
            BadAsset{"standing time", "GameData.json", R"({"type": "GameData", "timeScale": 0})",
                     "/timeScale", "from 0.01 to 100"},
            BadAsset{"overflowing time scale", "GameData.json",
                     R"({"type": "GameData", "timeScale": 1e999})", "/timeScale",
                     "expected a finite number, got 1e999"},
            BadAsset{"screen empty", "GameScreen.json", "{}", "/privacyPolicyUrl",
                     "expected string, got nothing"},
            BadAsset{"screen malformed", "GameScreen.json", "{\"type\": \"GameScreen\"\n",
                     "line 2, column 1", "malformed JSON"},
            BadAsset{"screen ill typed", "GameScreen.json",
                     R"({"type": "GameScreen", "privacyPolicyUrl": 5})", "/privacyPolicyUrl",
                     "expected string, got number 5"},
            BadAsset{"screen type not text", "GameScreen.json",
                     R"({"type": 5, "privacyPolicyUrl": "https://example.com"})", "/type",
                     "expected string, got number 5"}),
        ::testing::Values(SceneCatalog::kNormalLevel, SceneCatalog::kChallengeLevel)),
    [](const ::testing::TestParamInfo<std::tuple<BadAsset, int>>& info) {
        std::string n = std::get<0>(info.param).what;
        for (char& ch : n) {
            if (ch == ' ') {
                ch = '_';
            }
        }
        return n + "_scene" + std::to_string(std::get<1>(info.param));
    });

}  // namespace

namespace {

// The piece templates a level scene's catalogue holds: exactly one per kind its boards can be
// made of (every level object's kind, and the four kinds of the generated pyramid in the normal
// scene), with the bottle rows only when bottles are among them.
TEST(LevelSceneCatalogue, HoldsATemplateForEveryKindItsBoardsCanUseAndNoOther) {
    using game::PuzzleObject;
    using game::TriangleCalculator;
    const std::pair<PuzzleObject, engine::Ref<engine::GameObject> TriangleCalculator::*> fields[] =
        {{PuzzleObject::CUBE, &TriangleCalculator::pencil},
         {PuzzleObject::HEXAGON, &TriangleCalculator::hexagonPencil},
         {PuzzleObject::PENCIL, &TriangleCalculator::pencilCap},
         {PuzzleObject::BOTTLE, &TriangleCalculator::bottleCap},
         {PuzzleObject::PASTEL, &TriangleCalculator::PastelPen},
         {PuzzleObject::BULB, &TriangleCalculator::LightBulb},
         {PuzzleObject::NAIL, &TriangleCalculator::WoodNail},
         {PuzzleObject::SCREW, &TriangleCalculator::woodScrew},
         {PuzzleObject::FLATSCREW, &TriangleCalculator::woodScrewFlat},
         {PuzzleObject::TORUS, &TriangleCalculator::torus}};
    for (int scene : {scenes::SceneCatalog::kNormalLevel, scenes::SceneCatalog::kChallengeLevel}) {
        SCOPED_TRACE(scene);
        scenes::SceneDesc desc = scenes::LevelLoader::loadScene(scene);
        std::set<PuzzleObject> used;
        for (const scenes::LevelDesc& l : desc.levels) {
            used.insert(l.puzzleObject);
        }
        if (!desc.challenge) {
            used.insert({PuzzleObject::CUBE, PuzzleObject::HEXAGON, PuzzleObject::PENCIL,
                         PuzzleObject::BOTTLE});
        }
        scenes_test::Pick pick;
        pick.scene = scene;
        scenes_test::LevelRun run(pick);
        ASSERT_TRUE(TriangleCalculator::instance);
        const TriangleCalculator& cat = *TriangleCalculator::instance;
        for (const auto& [kind, field] : fields) {
            EXPECT_EQ(static_cast<bool>(cat.*field), used.count(kind) == 1)
                << game::puzzleObjectName(kind);
        }
        const bool bottles = used.count(PuzzleObject::BOTTLE) == 1;
        EXPECT_EQ(cat.bottles.size(), bottles ? desc.bottleColors.size() : 0u);
        EXPECT_EQ(cat.bottleCaps.size(), cat.bottles.size());
    }
}

}  // namespace
