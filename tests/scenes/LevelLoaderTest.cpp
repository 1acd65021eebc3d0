// Broken level content stops the scene with one line naming the file, the JSON path and what
// was expected.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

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

// The fixtures sit beside the content folder: parent_path drops the last component, so a content
// dir of "/a/content" gives "/a/tests/scenes/fixtures/base". The macro must carry no trailing
// slash, since parent_path would then drop just the slash and leave
// "/a/content/tests/scenes/fixtures/base".
const fs::path kBase = fs::path(SLOTSORT_CONTENT_DIR).parent_path() / "tests/scenes/fixtures/base";

// A copy of the base fixture with one field changed (or removed when value is null), used as
// the content root for the test's lifetime.
class Fixture {
  public:
    // Copies the fixture tree into dir_, edits one JSON file there and then points the loader at
    // the copy, so kBase itself is never written. An empty file name skips the edit: pointer and
    // value are ignored and the test gets the base fixture as it is.
    Fixture(const std::string& file, const std::string& pointer, const nlohmann::json& value) {
        fs::copy(kBase, dir_.path(), fs::copy_options::recursive);
        if (!file.empty()) {
            fs::path f = dir_.path() / file;
            nlohmann::json doc = nlohmann::json::parse(std::ifstream(f));
            nlohmann::json::json_pointer ptr(pointer);
            // The parent is needed because a removal is done on the container, not on the value:
            // "/slots/2" yields the array at "/slots" and the last token "2".
            nlohmann::json& parent = doc[ptr.parent_pointer()];
            if (value.is_null() && parent.is_array()) {
                // The token is turned into a number because nlohmann erases array elements by
                // index; erasing by string key is for objects and throws on an array. Later
                // elements move down one place.
                parent.erase(static_cast<size_t>(std::stoul(ptr.back())));
            } else if (value.is_null()) {
                parent.erase(ptr.back());
            } else {
                // Assigning through the pointer also adds an object member that is not there yet,
                // so a case can introduce a field as well as overwrite one.
                doc[ptr] = value;
            }
            // The stream is a temporary, so it is flushed and closed at the end of this statement,
            // before a loader can read the file.
            std::ofstream(f) << doc.dump(2);
        }
        // The content root belongs to LevelLoader as a whole, not to this object, so keep one
        // Fixture alive at a time: the first one destroyed puts the root back for everyone.
        LevelLoader::setContentRoot(dir_.path());
    }
    // A destructor body runs before the members are destroyed, so the loader is turned away from
    // the temporary folder before dir_ deletes it.
    ~Fixture() { LevelLoader::setContentRoot(SLOTSORT_CONTENT_DIR); }

  private:
    scenes_test::TempDir dir_;
};

// One row of the table: a single edit to the fixture and the error it must cause. The text members
// are bare pointers, so give them string literals, which outlive the registered parameters.
struct BadCase {
    const char* what;
    const char* file;
    const char* pointer;
    // Null means that the field is removed, so a row cannot ask for a field holding a JSON null.
    nlohmann::json value;
    // Where the message must point and what it must say.
    const char* where;
    // Looked for inside the message, not compared with the whole of it, so it may be just the
    // telling part of the expectation.
    const char* expected;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadCase; it makes a failing case print its description.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.what;
}

class BrokenContent : public ::testing::TestWithParam<BadCase> {};

// Passes when the load throws a ContentError with the right file, path and wording. An exception
// of another type is not caught here and fails the case through googletest.
TEST_P(BrokenContent, NamesFilePathAndExpectation) {
    const BadCase& c = GetParam();
    // Built before the load, which reads from the root it sets, and outside the try block so that
    // it also outlives the checks in the handler.
    Fixture fixture(c.file, c.pointer, c.value);
    try {
        LevelLoader::loadScene(SceneCatalog::kNormalLevel);
        FAIL() << c.what << " loaded";
    } catch (const engine::ContentError& e) {
        std::string msg = e.what();
        // Just the last path component is looked for, "tiny.json" out of "levels/tiny.json",
        // because the front of the path is a temporary folder that differs on each run.
        EXPECT_NE(msg.find(fs::path(c.file).filename().string()), std::string::npos) << msg;
        // The path is compared exactly, and it may differ from the edited one: removing "/slots/2"
        // is reported at "/slots", as it is the list that has become too short.
        EXPECT_EQ(e.where(), c.where) << msg;
        EXPECT_NE(msg.find(c.expected), std::string::npos) << msg;
    }
}

// A default-constructed json value is null, which Fixture takes as a request to remove the field.
const nlohmann::json kRemove;

// The rows go through the normal scene, whichever file they edit. Several limits are tried from
// both sides: a pyramidDepth of 1 and one of 100000 both miss the range 2 to 30. A slotScale of
// 1e300 fits a double but no float, and the message must still quote it, so the range has to be
// judged on the double. In currentStepOfLevel the accepted range depends on the index: entry 0
// takes 0 to 0, entry 5 takes 2 to 30.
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
                "an integer from 2 to 30, got number 1"},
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
        BadCase{"symbol for no colour", "levels/symbols.json", "/symbols/mauve", "x",
                "/symbols/mauve", "a colour named in palette.json"},
        BadCase{"symbol given twice", "levels/symbols.json", "/symbols/red", "\u25cf",
                "/symbols/red", "no other colour has"},
        BadCase{"empty symbol", "levels/symbols.json", "/spares/0", "", "/spares/0",
                "one or two characters"},
        BadCase{"level index out of range", "scenes/normal.json", "/levelManager/pencustom/0", 40,
                "/levelManager/pencustom/0", "index of a hand-made level"},
        // Values of the right type that would leave the game unplayable.
        BadCase{"board far away", "levels/defaults.json", "/position/1", 1e9, "/position/1",
                "expected a number from -10000 to 10000, got number 1e+09"},
        BadCase{"camera far away", "levels/tiny.json", "/settings/CameraPos/2", -2e4,
                "/settings/CameraPos/2", "from -10000 to 10000, got number -20000"},
        BadCase{"camera list far away", "levels/defaults.json", "/camPosListBottle/1/0", 1e300,
                "/camPosListBottle/1/0", "from -10000 to 10000, got number 1e+300"},
        BadCase{"holding slot far away", "levels/tiny.json", "/hold/at/0", 1e5, "/hold/at/0",
                "from -10000 to 10000"},
        BadCase{"slot far away", "levels/tiny.json", "/slots/2/at/1", -1e6, "/slots/2/at/1",
                "from -10000 to 10000"},
        BadCase{"offset far away", "levels/defaults.json", "/placementOffset/2", 500,
                "/placementOffset/2", "from -100 to 100"},
        BadCase{"camera turned absurdly", "levels/defaults.json", "/settings/CameraEulerAngles/0",
                1e7, "/settings/CameraEulerAngles/0", "from -360 to 360"},
        BadCase{"slot turned absurdly", "levels/tiny.json", "/slots/0/euler",
                nlohmann::json::array({0, 0, 720}), "/slots/0/euler/2", "from -360 to 360"},
        BadCase{"vanishing slots", "levels/tiny.json", "/slotScale", 1e-9, "/slotScale",
                "from 0.01 to 100, got number 1e-09"},
        BadCase{"giant slots", "levels/tiny.json", "/slotScale", 1000, "/slotScale",
                "from 0.01 to 100"},
        BadCase{"slot scale past a float", "levels/tiny.json", "/slotScale", 1e300, "/slotScale",
                "expected a number from 0.01 to 100, got number 1e+300"},
        BadCase{"deep pyramid", "levels/procedural.json", "/pyramidDepth", 100000, "/pyramidDepth",
                "an integer from 2 to 30, got number 100000"},
        BadCase{"negative move budget", "levels/tiny.json", "/settings/MoveCount", -4,
                "/settings/MoveCount", "an integer from 0 to 100000"},
        BadCase{"endless time limit", "levels/defaults.json", "/settings/MaxGameSecond", 1e6,
                "/settings/MaxGameSecond", "an integer from 0 to 86400"},
        BadCase{"custom step past its list", "scenes/normal.json",
                "/levelManager/currentStepOfLevel/0", 1, "/levelManager/currentStepOfLevel/0",
                "an integer from 0 to 0, got number 1"},
        BadCase{"generated step too deep", "scenes/normal.json",
                "/levelManager/currentStepOfLevel/5", 100000, "/levelManager/currentStepOfLevel/5",
                "an integer from 2 to 30"},
        BadCase{"generated reach too deep", "scenes/normal.json", "/levelManager/maxLevelReachs/7",
                1000, "/levelManager/maxLevelReachs/7", "an integer from 2 to 30"}),
    [](const ::testing::TestParamInfo<BadCase>& info) {
        // googletest accepts letters, digits and underscores in a case name and wants each name
        // unique, so "ill-typed depth" becomes "ill_typed_depth". Other punctuation in a
        // description would have to be mapped here too.
        std::string n = info.param.what;
        for (char& ch : n) {
            if (ch == ' ' || ch == '-') {
                ch = '_';
            }
        }
        return n;
    });

// Replaces the first `from` in a content file by `to`; false when the file does not hold it.
bool replaceText(const fs::path& f, const std::string& from, const std::string& to) {
    // Works on the raw text and not on parsed JSON, so it can write numbers that the JSON library
    // could neither hold nor dump.
    std::ifstream in(f);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    size_t at = text.find(from);
    // The file is left untouched here; callers assert on the result, so a fixture whose wording
    // has moved on shows up as such and not as a puzzling load.
    if (at == std::string::npos) {
        return false;
    }
    text.replace(at, from.size(), to);
    // The temporary stream closes at the end of the statement, so the new text is on file before
    // the caller loads it.
    std::ofstream(f) << text;
    return true;
}

// A number no double holds is refused by the parser already, with the path of the field.
TEST(LevelLoader, AnOverflowingNumberNamesItsField) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* where;
    };
    // Each replacement puts the number at a known place: "[1e400, " goes in front of the existing
    // blue channels and so is "/blue/0", while the second entry of maxLevelReachs is
    // "/levelManager/maxLevelReachs/1".
    const Case cases[] = {
        {"levels/procedural.json", R"("name": "Generated")",
         R"("name": "Generated", "pyramidDepth": 1e999)", "/pyramidDepth"},
        {"levels/defaults.json", R"("MoveCount": 0)", R"("MoveCount": -1e999)",
         "/settings/MoveCount"},
        {"levels/palette.json", R"("blue": [)", R"("blue": [1e400, )", "/blue/0"},
        {"scenes/normal.json", R"("maxLevelReachs": [0, 0)", R"("maxLevelReachs": [0, 1e999)",
         "/levelManager/maxLevelReachs/1"},
    };
    for (const Case& c : cases) {
        // A new copy for each pass, so one case's broken number cannot be what stops the next one.
        Fixture fixture("", "", kRemove);
        fs::path f = LevelLoader::contentRoot() / c.file;
        ASSERT_TRUE(replaceText(f, c.from, c.to)) << c.file;
        try {
            LevelLoader::loadScene(SceneCatalog::kNormalLevel);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.file << " loaded";
        } catch (const engine::ContentError& e) {
            // Compared as a full path, which is possible here because f was built from the content
            // root in force.
            EXPECT_EQ(e.file(), f);
            EXPECT_EQ(e.where(), c.where);
            EXPECT_NE(std::string(e.what()).find("expected a finite number"), std::string::npos)
                << e.what();
        }
    }
}

// Loads of unchanged files share one kept scene; a changed level file, scene file or defaults
// file gives a new one read afresh, and a scene already handed out stays as it was.
TEST(LevelLoader, AKeptSceneIsSharedUntilAFileItWasReadFromChanges) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        std::function<bool(const scenes::SceneDesc&)> changed;
    };
    // Each predicate looks at the part of the scene its file feeds; the defaults row sees its 9
    // arrive as the moveCount of the last level. That edit swaps one digit for another, so the
    // file keeps its size and a size check alone would miss it.
    const Case cases[] = {
        {"levels/tiny.json", R"("name": "Tiny")", R"("name": "Tinier")",
         [](const scenes::SceneDesc& d) { return d.levels[0].name == "Tinier"; }},
        {"levels/procedural.json", R"("name": "Generated")", R"("name": "Made")",
         [](const scenes::SceneDesc& d) { return d.levels.back().name == "Made"; }},
        {"scenes/normal.json", R"("testMode": false)", R"("testMode": true)",
         [](const scenes::SceneDesc& d) { return d.testMode; }},
        {"levels/defaults.json", R"("MoveCount": 0)", R"("MoveCount": 9)",
         [](const scenes::SceneDesc& d) { return d.levels.back().moveCount == 9; }},
    };
    for (const Case& c : cases) {
        Fixture fixture("", "", kRemove);
        auto before = LevelLoader::keptScene(SceneCatalog::kNormalLevel);
        // Each case has a content root of its own: the scene is read from there.
        EXPECT_EQ(before->file, LevelLoader::sceneFile(SceneCatalog::kNormalLevel)) << c.file;
        // Compares the handles, not the contents: an equal scene read a second time would not do.
        EXPECT_EQ(LevelLoader::keptScene(SceneCatalog::kNormalLevel), before) << c.file;
        // The predicate must start out false, or its being true after the edit would prove
        // nothing.
        ASSERT_FALSE(c.changed(*before)) << c.file;
        fs::path f = LevelLoader::contentRoot() / c.file;
        ASSERT_TRUE(replaceText(f, c.from, c.to)) << c.file;

        // The earlier scene is still held in before, so the two handles can be compared and the
        // old contents checked after the reload.
        auto after = LevelLoader::keptScene(SceneCatalog::kNormalLevel);
        ASSERT_NE(after, before) << c.file;
        EXPECT_TRUE(c.changed(*after)) << c.file;
        EXPECT_FALSE(c.changed(*before))
            << c.file << ": a scene handed out changed under its holder";
        // The copy a caller takes is the kept scene.
        scenes::SceneDesc copy = LevelLoader::loadScene(SceneCatalog::kNormalLevel);
        EXPECT_TRUE(c.changed(copy)) << c.file;
        EXPECT_EQ(copy.levels.size(), after->levels.size()) << c.file;
        // Taking a copy through loadScene must not have replaced the kept scene.
        EXPECT_EQ(LevelLoader::keptScene(SceneCatalog::kNormalLevel), after) << c.file;
    }
}

// The error has to come out of the frame that carries out the load: loadScene stands outside
// EXPECT_THROW, so a throw from there would fail the test.
TEST(LevelScene, BrokenContentStopsTheLoadWithAContentError) {
    Fixture fixture("levels/tiny.json", "/slots/0/color", "mauve");
    engine::Engine e;
    SceneCatalog::registerAll(e);
    e.loadScene(SceneCatalog::kNormalLevel);
    EXPECT_THROW(e.frame(), engine::ContentError);
}

// storePick turns kind 1 and depth 3 into procedural index 5 with step 5 set to 3. The board must
// then be hexagons with 6 slots, matching rows of 1 + 2 + 3.
TEST(LevelScene, TheFixtureBuildsTheDealtPyramidAndOnlyIt) {
    Fixture fixture("", "", kRemove);
    scenes_test::Pick pick;
    pick.generated = true;
    pick.kind = 1;
    pick.depth = 3;
    // Declared after the fixture, so its engine is torn down first, while the temporary content
    // root still exists.
    scenes_test::LevelRun run(pick);
    ASSERT_NE(run.board(), nullptr);
    EXPECT_EQ(run.board()->gameObject().name(), "Generated");
    EXPECT_EQ(run.board()->puzzleObject, game::PuzzleObject::HEXAGON);
    EXPECT_EQ(run.board()->pyramidCubeList.size(), 6u);
    // Counts the generators found in the running scene; a second one would mean that another
    // level's board was there beside the dealt one.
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
    // Matters for the normal scene, where it selects the generated cube pyramid of depth 3, Pick's
    // defaults. For the challenge scene storePick tests the scene first and stores just the map
    // index.
    pick.generated = true;
    scenes_test::LevelRun run(pick);
    game::UIManager* ui = game::UIManager::Instance.get();
    game::GameManager* gm = game::GameManager::Instance.get();
    game::LevelManager* lm = game::LevelManager::Instance.get();
    // The checks below go through these three pointers, so a null one has to end the test here.
    ASSERT_TRUE(ui && gm && lm);
    EXPECT_EQ(gm->isChallengeLevel, GetParam() == SceneCatalog::kChallengeLevel);
    for (engine::Text* caption : {ui->currentLevelText.get(), ui->winPanelCurrentText.get(),
                                  ui->failPanelCurrentText.get()}) {
        ASSERT_NE(caption, nullptr);
        // Both picks count as the first level: challenge index 0 and the generated pyramid of
        // depth 3 are each shown as 1.
        EXPECT_EQ(caption->text(), "Level 1");
    }
    EXPECT_TRUE(ui->currentLevelText->gameObject().activeInHierarchy());
    EXPECT_FALSE(ui->winPanelCurrentText->gameObject().activeInHierarchy());
    EXPECT_NE(ui->totalDiamondText.get(), nullptr);
    EXPECT_TRUE(gm->moveLeftText && gm->moveCountFill && gm->hintLeftText && gm->hintAdIcon);
    ASSERT_NE(gm->stars.get(), nullptr);
    // Asserted before the loop, which reaches up to child 3. Child 0 is left out of the check; the
    // other three must start switched off.
    ASSERT_EQ(gm->stars->childCount(), 4);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(gm->stars->child(i)->gameObject().activeSelf());
    }
    ASSERT_NE(run.board()->tutorHand.get(), nullptr);
    // The pick leaves tutorial false, so storePick writes isTutorial as 0 and the hand must be
    // present but hidden.
    EXPECT_FALSE(run.board()->tutorHand->gameObject().activeSelf());
    EXPECT_NE(game::ComboBarController::instance.get(), nullptr);
    ASSERT_NE(game::AudioManager::instance.get(), nullptr);
    // Every sound of the game, each a clip the synthesiser made.
    ASSERT_EQ(game::AudioManager::instance->clips.size(),
              static_cast<size_t>(game::AudioManager::kClipCount));
    for (const auto& clip : game::AudioManager::instance->clips) {
        EXPECT_TRUE(clip);
    }
    EXPECT_TRUE(lm->winParticle && lm->levelsParent);
    if (GetParam() == SceneCatalog::kNormalLevel) {
        // Compares addresses: the generator must sit on the very child of levelsParent that has
        // index kProceduralLevel, so reordering the levels in the scene breaks this.
        EXPECT_EQ(&lm->proceduralGenerator->transform(),
                  lm->levelsParent->transform().child(game::LevelManager::kProceduralLevel));
    }
}

// With no name function given, googletest numbers the cases: 0 is the normal scene and 1 the
// challenge scene.
INSTANTIATE_TEST_SUITE_P(BothScenes, SceneWiring,
                         ::testing::Values(SceneCatalog::kNormalLevel,
                                           SceneCatalog::kChallengeLevel));

}  // namespace
