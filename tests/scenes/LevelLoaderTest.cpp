// Broken level content stops the scene with one line naming the file, the JSON path and what
// was expected.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/resources/ContentError.h"
#include "engine/ui/Text.h"
#include "game/interaction/AudioManager.h"
#include "game/interaction/ComboBarController.h"
#include "game/screen/UIManager.h"
#include "scenes/LevelHarness.h"
#include "scenes/LevelLoader.h"

namespace {

namespace fs = std::filesystem;
using scenes::LevelLoader;
using scenes::SceneCatalog;

const fs::path kBase = fs::path(SLOTSORT_CONTENT_DIR).parent_path() / "tests/scenes/fixtures/base";

// A copy of the base fixture with one field changed (or removed when value is null), used as
// the content root for the test's lifetime.
class Fixture {
  public:
    Fixture(const std::string& file, const std::string& pointer, const nlohmann::json& value) {
        fs::copy(kBase, dir_.path(), fs::copy_options::recursive);
        if (!file.empty()) {
            fs::path f = dir_.path() / file;
            nlohmann::json doc = nlohmann::json::parse(std::ifstream(f));
            nlohmann::json::json_pointer ptr(pointer);
            nlohmann::json& parent = doc[ptr.parent_pointer()];
            if (value.is_null() && parent.is_array()) {
                parent.erase(static_cast<size_t>(std::stoul(ptr.back())));
            } else if (value.is_null()) {
                parent.erase(ptr.back());
            } else {
                doc[ptr] = value;
            }
            std::ofstream(f) << doc.dump(2);
        }
        LevelLoader::setContentRoot(dir_.path());
    }
    ~Fixture() { LevelLoader::setContentRoot(SLOTSORT_CONTENT_DIR); }

  private:
    scenes_test::TempDir dir_;
};

struct BadCase {
    const char* what;
    const char* file;
    const char* pointer;
    nlohmann::json value;
    // Where the message must point and what it must say.
    const char* where;
    const char* expected;
};

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.what;
}

class BrokenContent : public ::testing::TestWithParam<BadCase> {};

TEST_P(BrokenContent, NamesFilePathAndExpectation) {
    const BadCase& c = GetParam();
    Fixture fixture(c.file, c.pointer, c.value);
    try {
        LevelLoader::loadScene(SceneCatalog::kNormalLevel);
        FAIL() << c.what << " loaded";
    } catch (const engine::ContentError& e) {
        std::string msg = e.what();
        EXPECT_NE(msg.find(fs::path(c.file).filename().string()), std::string::npos) << msg;
        EXPECT_EQ(e.where(), c.where) << msg;
        EXPECT_NE(msg.find(c.expected), std::string::npos) << msg;
    }
}

const nlohmann::json kRemove;

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenContent,
    ::testing::Values(
        BadCase{"unknown kind", "levels/tiny.json", "/puzzleObject", "SPOON", "/puzzleObject",
                "piece kind"},
        BadCase{"unknown board", "levels/tiny.json", "/puzzleType", "ROUND", "/puzzleType",
                "PYRAMID, CUBE or CUSTOM"},
        BadCase{"unknown colour", "levels/tiny.json", "/slots/1/color", "mauve", "/slots/1/color",
                "palette"},
        BadCase{"too few slots", "levels/tiny.json", "/slots/2", kRemove, "/slots", "at least 3"},
        BadCase{"shallow pyramid", "levels/procedural.json", "/pyramidDepth", 1, "/pyramidDepth",
                "at least 2"},
        BadCase{"ill-typed depth", "levels/tiny.json", "/pyramidDepth", "three", "/pyramidDepth",
                "integer"},
        BadCase{"missing field", "levels/defaults.json", "/settings/MoveCount", kRemove,
                "/settings/MoveCount", "got nothing"},
        BadCase{"short camera list", "levels/procedural.json", "/camPosListPencil",
                nlohmann::json::array({{0, 5, -14}}), "/camPosListPencil", "depths 2 to 3"},
        BadCase{"bad colour array",
                "levels/palette.json",
                "/green",
                {0.2, 1.5, 0.3},
                "/green/1",
                "0 to 1"},
        BadCase{"level index out of range", "scenes/normal.json", "/levelManager/pencustom/0", 40,
                "/levelManager/pencustom/0", "index of a hand-made level"}),
    [](const ::testing::TestParamInfo<BadCase>& info) {
        std::string n = info.param.what;
        for (char& ch : n) {
            if (ch == ' ' || ch == '-') {
                ch = '_';
            }
        }
        return n;
    });

TEST(LevelScene, BrokenContentStopsTheLoadWithAContentError) {
    Fixture fixture("levels/tiny.json", "/slots/0/color", "mauve");
    engine::Engine e;
    SceneCatalog::registerAll(e);
    e.loadScene(SceneCatalog::kNormalLevel);
    EXPECT_THROW(e.frame(), engine::ContentError);
}

TEST(LevelScene, TheFixtureBuildsTheDealtPyramidAndOnlyIt) {
    Fixture fixture("", "", kRemove);
    scenes_test::Pick pick;
    pick.generated = true;
    pick.kind = 1;
    pick.depth = 3;
    scenes_test::LevelRun run(pick);
    ASSERT_NE(run.board(), nullptr);
    EXPECT_EQ(run.board()->gameObject().name(), "Generated");
    EXPECT_EQ(run.board()->puzzleObject, game::PuzzleObject::HEXAGON);
    EXPECT_EQ(run.board()->pyramidCubeList.size(), 6u);
    std::vector<game::PyramidGenerator*> builders;
    run.engine().findAll(builders);
    EXPECT_EQ(builders.size(), 1u);
}

}  // namespace

namespace {

// What the screen and the level flow reach through their fields is there in both scenes.
class SceneWiring : public ::testing::TestWithParam<int> {};

TEST_P(SceneWiring, ControllersReachTheirScreenParts) {
    scenes_test::Pick pick;
    pick.scene = GetParam();
    pick.challenge = 0;
    pick.generated = true;
    scenes_test::LevelRun run(pick);
    game::UIManager* ui = game::UIManager::Instance.get();
    game::GameManager* gm = game::GameManager::Instance.get();
    game::LevelManager* lm = game::LevelManager::Instance.get();
    ASSERT_TRUE(ui && gm && lm);
    EXPECT_EQ(gm->isChallengeLevel, GetParam() == SceneCatalog::kChallengeLevel);
    for (engine::Text* caption : {ui->currentLevelText.get(), ui->winPanelCurrentText.get(),
                                  ui->failPanelCurrentText.get()}) {
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), "Level 1");
    }
    EXPECT_TRUE(ui->currentLevelText->gameObject().activeInHierarchy());
    EXPECT_FALSE(ui->winPanelCurrentText->gameObject().activeInHierarchy());
    EXPECT_NE(ui->totalDiamondText.get(), nullptr);
    EXPECT_TRUE(gm->moveLeftText && gm->moveCountFill && gm->hintLeftText && gm->hintAdIcon);
    ASSERT_NE(gm->stars.get(), nullptr);
    ASSERT_EQ(gm->stars->childCount(), 4);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(gm->stars->child(i)->gameObject().activeSelf());
    }
    ASSERT_NE(run.board()->tutorHand.get(), nullptr);
    EXPECT_FALSE(run.board()->tutorHand->gameObject().activeSelf());
    EXPECT_NE(game::ComboBarController::instance.get(), nullptr);
    ASSERT_NE(game::AudioManager::instance.get(), nullptr);
    EXPECT_EQ(game::AudioManager::instance->clips.size(), 2u);
    EXPECT_TRUE(game::AudioManager::instance->clips[0] && game::AudioManager::instance->clips[1]);
    EXPECT_TRUE(lm->winParticle && lm->levelsParent);
    if (GetParam() == SceneCatalog::kNormalLevel) {
        EXPECT_EQ(&lm->proceduralGenerator->transform(),
                  lm->levelsParent->transform().child(game::LevelManager::kProceduralLevel));
    }
}

INSTANTIATE_TEST_SUITE_P(BothScenes, SceneWiring,
                         ::testing::Values(SceneCatalog::kNormalLevel,
                                           SceneCatalog::kChallengeLevel));

}  // namespace
