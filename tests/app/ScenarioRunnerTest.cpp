/*
 * Feeds text scripts to a ScenarioRunner on a headless engine and checks its status, its error
 * line, the JSON it prints and what the scene did. Most tests load the small hand-built board of
 * BoardScene; the last one uses the game's own normal level. The fixture opens a preference store
 * in a scratch folder, registers the board and keeps one runner with two string streams, so the
 * scene, stored values and printed lines carry over between run() calls within a test.
 */
#include "app/ScenarioRunner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "TinyBoardParts.h"
#include "backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/board/PenSlot.h"
#include "game/board/PyramidGenerator.h"
#include "game/interaction/Draggable.h"
#include "scenes/SceneCatalog.h"

namespace {

namespace fs = std::filesystem;
using apptest::box;
using apptest::seat;
using apptest::slot;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using Json = nlohmann::json;

// The scripts spell this number out as load 50, so both must change together.
constexpr int kBoardScene = 50;

// Counts the frames in which D goes down, which shows whether a scripted key arrives as one press
// or is seen again in later frames.
class KeyCounter : public engine::ComponentOf<KeyCounter> {
  public:
    int presses = 0;

  protected:
    void onFrame() override {
        if (engine::Input::keyDown(engine::Key::D)) {
            ++presses;
        }
    }
};

// The smallest board a drag works on: three slots in a row (0 red, 1 blue, 2 free) above a free
// holding slot, seen by a camera straight on, with the level's builder switched off. Under it a
// strip of buttons: Play counts taps, Hidden is inactive, Locked not interactable and Covered
// lies under a panel.
struct BoardScene {
    // Static because the build function and the button's listener have no fixture at hand; SetUp
    // sets it back to 0 for each test.
    static inline int plays = 0;

    static void build(engine::Scene&) {
        game::PyramidGenerator* gen = apptest::cameraAndBoard();
        const engine::Color colors[] = {engine::Color::red(), engine::Color::blue(),
                                        engine::Color::green()};
        for (int i = 0; i < 3; ++i) {
            std::string name = "Slot" + std::to_string(i);
            // Puts the slots at x = -2, 0 and 2 on one height, so a drag from slot 0 to slot 2
            // moves along x alone.
            GameObject* s = slot(name.c_str(), {-2.0f + 2.0f * i, 3, 0}, colors[i]);
            // Pushed in order, so the index in the list, the number in the name and the slot
            // number in a script agree.
            gen->pyramidCubeList.push_back(s);
            if (i < 2) {
                seat(*s, colors[i]);
            }
        }
        GameObject* hold = slot("Hold", {0, 1, 0}, engine::Color::white());
        hold->getComponent<game::PenSlot>()->isEmptySlot = true;
        gen->emptyArea = &hold->transform();

        GameObject* canvas = GameObject::create("Canvas");
        canvas->addComponent<engine::RectTransform>();
        canvas->addComponent<engine::Canvas>();
        engine::Transform* ct = &canvas->transform();
        box("Play", {200, 150}, {200, 120}, ct)
            ->addComponent<engine::Button>()
            ->onClick.addListener([] { ++plays; });
        box("Hidden", {440, 150}, {200, 120}, ct)->addComponent<engine::Button>();
        // Stays in the canvas while switched off, so a tap can tell an inactive button from one
        // that does not exist.
        ct->find("Hidden")->gameObject().setActive(false);
        box("Locked", {680, 150}, {200, 120}, ct)->addComponent<engine::Button>()->interactable =
            false;
        box("Covered", {920, 150}, {200, 120}, ct)->addComponent<engine::Button>();
        // Added after Covered at the same place and larger, 240 by 160 over 200 by 120, so it
        // hides the whole button. It has no Button of its own, yet the press stops at it.
        box("Panel", {920, 150}, {240, 160}, ct);

        GameObject::create("Keys")->addComponent<KeyCounter>();
    }
};

class ScenarioRunnerTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::PrefStore::open(dir_);
        e.registerScene(kBoardScene, "Board", &BoardScene::build);
        BoardScene::plays = 0;
    }
    void TearDown() override { engine::PrefStore::close(); }

    // Output is added to what earlier calls printed, so a test that dumps in two runs finds the
    // second dump at index 1 unless it clears the streams.
    int run(const std::string& script) {
        std::istringstream in(script);
        return runner.run(in, "t.txt");
    }
    // The dump lines printed so far, parsed.
    std::vector<Json> dumps() const { return apptest::jsonLines(out_.str()); }
    // Needs the scene loaded and an object of that name in it.
    static Vec2 onScreen(const char* objectName) {
        GameObject* obj = engine::Engine::get().findObject(objectName);
        return engine::Camera::main()->worldToScreenPoint(obj->transform().position()).xy();
    }
    static std::string at(Vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
    static Json color(engine::Color c) { return Json::array({c.r, c.g, c.b, c.a}); }

    apptest::TempFolder scratch_;
    const fs::path& dir_ = scratch_.path();
    // The engine takes the backend and the runner refers to the engine and the streams, so the
    // order of these members matters.
    backend::HeadlessBackend hb;
    engine::Engine e{&hb};
    std::ostringstream out_, err_;
    app::ScenarioRunner runner{e, out_, err_};
};

TEST_F(ScenarioRunnerTest, ABadLineStopsTheScriptWithStatusThreeAndOneLineNamingIt) {
    struct Case {
        const char* line;
        const char* why;
    } cases[] = {
        {"bogus 1", "unknown command 'bogus'"},
        {"frames", "expected frames N"},
        {"frames ten", "must be a whole number, not 'ten'"},
        {"frames -2", "cannot be negative"},
        {"seconds soon", "must be a number"},
        {"dump now", "expected dump"},
        {"load 77", "no scene has build index 77"},
        {"touch sideways 1 2", "the phase is began, moved or ended, not 'sideways'"},
        {"touch moved 1 2", "finger 0 is not down"},
        {"touches 11", "at most 10 fingers"},
        {"key Hyper", "unknown key 'Hyper'"},
        {"set level ten", "the value must be a whole number"},
        {"drag 2 hold", "slot 2 is empty"},
        {"drag hold 2", "the holding slot is empty"},
        {"drag 0 1", "slot 1 is occupied"},
        {"drag 0 7", "there is no slot 7 (the board has 3 slots)"},
        {"drag top 2", "'top' is neither a slot number nor 'hold'"},
        {"tap Missing", "there is no button 'Missing' (active buttons: Play, Locked, Covered)"},
        {"tap Hidden", "button 'Hidden' is inactive"},
        {"tap Locked", "button 'Locked' is not interactable"},
        {"tap Covered", "button 'Covered' did not take the press"},
        {"screenshot shot.png", "no renderer in this run"},
    };
    for (const Case& c : cases) {
        // The cases share one runner and engine, so old output is cleared here, and load 50 in the
        // script builds a new board each time.
        out_.str("");
        err_.str("");
        // The comment and the blank line still count, so the bad line is line 4.
        std::string script =
            "load 50\n# the board is up\n\n" + std::string(c.line) + "  # why not\ndump\n";
        EXPECT_EQ(run(script), app::ScenarioRunner::kFailed) << c.line;
        std::string err = err_.str();
        // rfind with position 0 tests for a prefix. The message quotes the line as written, its
        // trailing comment included, and only then gives the reason.
        EXPECT_EQ(err.rfind("t.txt:4: " + std::string(c.line) + "  # why not: ", 0), 0u) << err;
        EXPECT_NE(err.find(c.why), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(out_.str(), "") << c.line << ": nothing runs after the bad line";
    }
}

// A script that cannot be read to its end is a failed run, not an empty one that passed.
TEST_F(ScenarioRunnerTest, AScriptThatCannotBeReadStopsWithStatusThreeAndOneLine) {
    // A line of 83 bytes, far below the limit for one line, so only the total size can stop the
    // huge script. For 16 MiB, or 16777216 bytes, it takes 202136 such lines, 16777288 bytes, to
    // pass the limit.
    const std::string comment = "# " + std::string(80, '-') + "\n";
    std::string huge;
    while (huge.size() <= app::ScenarioRunner::kMaxScriptBytes) {
        huge += comment;
    }
    // Each case brings its own way in: a path, standard input or a stream. The over-long line is a
    // # and kMaxLineBytes more, one byte too many; the check after the loop takes one x fewer and
    // fits exactly.
    struct Case {
        const char* name;
        std::function<int()> run;
        const char* why;
    } cases[] = {
        {"a folder", [&] { return runner.runFile(dir_.string()); }, "Is a directory"},
        {"a folder on standard input",
         [&] {
             // As `--script - < /tmp` hands it over.
             int saved = dup(0);
             // A folder can be opened for reading, but reading from it fails, so the error comes
             // from a descriptor that is itself valid.
             int folder = open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
             // Puts the folder in the place of descriptor 0; that copy stays open when the next
             // line closes the first one.
             dup2(folder, 0);
             close(folder);
             int status = runner.runFile("-");
             dup2(saved, 0);
             close(saved);
             // The failed read can leave error flags on std::cin and on stdin, and putting the
             // descriptor back does not clear them; later reads would then fail at once.
             std::cin.clear();
             clearerr(stdin);
             return status;
         },
         "cannot read the script stdin past line 0: Is a directory"},
        {"a line without end",
         [&] { return run("frames 1\n#" + std::string(app::ScenarioRunner::kMaxLineBytes, 'x')); },
         "past line 1: line 2 is longer than 64 KiB"},
        {"too large", [&] { return run(huge); }, "is larger than 16 MiB"},
    };
    for (const Case& c : cases) {
        err_.str("");
        EXPECT_EQ(c.run(), app::ScenarioRunner::kFailed) << c.name;
        std::string err = err_.str();
        EXPECT_NE(err.find(c.why), std::string::npos) << c.name << ": " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.name << ": " << err;
    }
    // A line of exactly the longest length, ending with the file, is still a line.
    EXPECT_EQ(run("#" + std::string(app::ScenarioRunner::kMaxLineBytes - 1, 'x')), 0) << err_.str();
}

TEST_F(ScenarioRunnerTest, ACoveredButtonNamesWhatIsInFront) {
    EXPECT_EQ(run("load 50\ntap Covered\n"), app::ScenarioRunner::kFailed);
    EXPECT_NE(err_.str().find("in front there: 'Panel'"), std::string::npos) << err_.str();
}

TEST_F(ScenarioRunnerTest, DragsMovePiecesThroughTouchesAndTheDumpShowsTheBoard) {
    // isTutorial is stored before load, so the scene comes up with it already set.
    ASSERT_EQ(run("set isTutorial 0\nload 50\ndump\ndrag 0 2\ndrag 1 hold\ndump\n"), 0)
        << err_.str();
    std::vector<Json> d = dumps();
    ASSERT_EQ(d.size(), 2u);
    const Json& before = d[0];
    EXPECT_EQ(before["scene"], kBoardScene);
    EXPECT_EQ(before["puzzleType"], "PYRAMID");
    EXPECT_EQ(before["puzzleObject"], "CUBE");
    EXPECT_EQ(before["tutorial"], false);
    // No play controller, level manager or game screen in this scene.
    for (const char* missing : {"state", "level", "moves", "maxMoves", "stars", "caption"}) {
        EXPECT_TRUE(before[missing].is_null()) << missing;
    }
    ASSERT_EQ(before["slots"].size(), 3u);
    EXPECT_EQ(before["slots"][0], (Json{{"i", 0},
                                        {"color", color(engine::Color::red())},
                                        {"empty", false},
                                        {"piece", color(engine::Color::red())},
                                        // The tiny board draws no meshes, so it has no place
                                        // on the screen.
                                        {"rect", nullptr},
                                        {"pieceRect", nullptr}}));
    EXPECT_TRUE(before["slots"][2]["piece"].is_null());
    EXPECT_EQ(
        before["hold"],
        (Json{{"empty", true}, {"piece", nullptr}, {"rect", nullptr}, {"pieceRect", nullptr}}));

    // Red now lies in slot 2, whose own colour is green: a move does not need matching colours.
    const Json& after = d[1];
    EXPECT_EQ(after["slots"][0]["empty"], true);
    EXPECT_EQ(after["slots"][1]["empty"], true);
    EXPECT_EQ(after["slots"][2]["piece"], color(engine::Color::red()));
    EXPECT_EQ(after["hold"]["piece"], color(engine::Color::blue()));
}

TEST_F(ScenarioRunnerTest, ASecondFingerEndsADragWhereThePieceIs) {
    // Loaded in a run of its own, because the positions below can only be read once the objects
    // and the camera exist.
    ASSERT_EQ(run("load 50\n"), 0);
    Vec2 piece = onScreen("Slot0Piece"), free = onScreen("Slot2"), hold = onScreen("Hold");
    std::string script = "touch began " + at(piece) + "\n";
    // Six steps from t = 1/6 to 1 bring the finger over slot 2; y stays that of the piece, since
    // both slots are at the same height.
    for (int i = 1; i <= 6; ++i) {
        float t = i / 6.0f;
        script += "touch moved " + at({piece.x + (free.x - piece.x) * t, piece.y}) + "\n";
    }
    // The second finger lands over slot 2; what finger 0 does afterwards moves nothing.
    script += "touches 2\nframes 2\ndump\ntouch moved " + at(hold) + "\ntouch ended " + at(hold) +
              "\ntouches 0\nframes 2\ndump\n";
    ASSERT_EQ(run(script), 0) << err_.str();
    std::vector<Json> d = dumps();
    ASSERT_EQ(d.size(), 2u);
    // Both dumps must agree. Before the second, finger 0 has moved to the holding slot and lifted,
    // and a drag still alive would have put the piece there.
    for (const Json& j : d) {
        EXPECT_EQ(j["slots"][0]["empty"], true);
        EXPECT_EQ(j["slots"][2]["piece"], color(engine::Color::red()));
        EXPECT_EQ(j["hold"]["empty"], true);
    }
}

TEST_F(ScenarioRunnerTest, TapsAndKeysReachTheSceneThroughInput) {
    // The key name is taken in lower case too, and Escape must leave the count for D at 1.
    ASSERT_EQ(run("load 50\ntap Play\ntap Play\nkey d\nkey Escape\n"), 0) << err_.str();
    EXPECT_EQ(BoardScene::plays, 2);
    EXPECT_EQ(e.findFirst<KeyCounter>()->presses, 1);
}

TEST_F(ScenarioRunnerTest, SecondsCountUnscaledFrameTime) {
    // At a quarter of normal speed the second would last 240 frames if scaled time were counted.
    // The expected 60 means frames of 1/60 s, and seconds 0 adds none.
    engine::Time::setScale(0.25f);
    int64_t start = engine::Time::frameCount();
    ASSERT_EQ(run("seconds 1\nframes 3\nseconds 0\n"), 0) << err_.str();
    EXPECT_EQ(engine::Time::frameCount() - start, 60 + 3);
}

TEST_F(ScenarioRunnerTest, PrefsListEveryStoredKeyWithItsType) {
    engine::PrefStore::current().setFloat("volume", 0.5f);
    // setstr takes the rest of the line: the spaces at both ends go, while those inside and the #
    // stay, so # starts no comment here.
    ASSERT_EQ(run("set levelCounter 12\nsetstr name  Ann # Lee  \nprefs\n"), 0) << err_.str();
    // The keys come out sorted by name, not in the order they were stored.
    EXPECT_EQ(out_.str(), "{\"levelCounter\":12,\"name\":\"Ann # Lee\",\"volume\":0.5}\n");
    EXPECT_EQ(engine::PrefStore::current().getInt("levelCounter"), 12);
}

TEST_F(ScenarioRunnerTest, ScreenshotsWaitForTheRendererAndFailWhenItCannotWrite) {
    struct Case {
        std::optional<bool> written;  // what the renderer reports once a frame was drawn
        int status;
        const char* why;
    } cases[] = {
        {true, 0, ""},
        {false, app::ScenarioRunner::kFailed, "t.txt:1: screenshot a b.png: cannot write a b.png"},
        {std::nullopt, app::ScenarioRunner::kFailed, "no frame was drawn for the screenshot"},
    };
    for (const Case& c : cases) {
        err_.str("");
        std::filesystem::path asked;
        int64_t drawnAt = -1;
        // The first function takes the request and the second is asked for the outcome, where
        // nullopt means not drawn yet. Setting drawnAt one frame ahead makes the runner run a
        // frame before it gets an answer. In the last case the answer stays nullopt, and the
        // runner has to give up. Both functions refer to this pass's locals, so they are set anew
        // for each case.
        runner.setScreenshots({[&](const fs::path& f) {
                                   asked = f;
                                   drawnAt = engine::Time::frameCount() + 1;
                               },
                               [&]() -> std::optional<bool> {
                                   if (drawnAt < 0 || engine::Time::frameCount() < drawnAt) {
                                       return std::nullopt;
                                   }
                                   return c.written;
                               }});
        EXPECT_EQ(run("screenshot a b.png\n"), c.status);
        // The file name is the rest of the line, so it may hold a space.
        EXPECT_EQ(asked, "a b.png");
        EXPECT_NE(err_.str().find(c.why), std::string::npos) << err_.str();
    }
}

TEST_F(ScenarioRunnerTest, TheNormalLevelSceneDumpsAFreshPyramidAndTakesADrag) {
    scenes::SceneCatalog::registerAll(e);
    if (!e.hasScene(scenes::SceneCatalog::kNormalLevel)) {
        GTEST_SKIP() << "the normal level scene is not registered in this build";
    }
    ASSERT_EQ(run("load 2\nframes 2\ndump\n"), 0) << err_.str();
    Json first = dumps().at(0);
    EXPECT_EQ(first["scene"], 2);
    EXPECT_EQ(first["state"], "NotStarted");
    EXPECT_EQ(first["puzzleType"], "PYRAMID");
    EXPECT_EQ(first["puzzleObject"], "CUBE");
    EXPECT_EQ(first["caption"], "Level 1");
    EXPECT_EQ(first["tutorial"], true);
    EXPECT_EQ(first["moves"], 0);
    // The slots form rows of 1, 2, 3 and so on up to depth, so a depth of 4 would give 4 * 5 / 2 =
    // 10.
    int depth = first["depth"];
    ASSERT_EQ(first["slots"].size(), static_cast<size_t>(depth * (depth + 1) / 2));

    // Any piece into any free slot counts as one move.
    std::string from, to;
    // The conditional picks which string is assigned, and later slots overwrite earlier ones, so
    // the last free slot and the last filled one win.
    for (const Json& s : first["slots"]) {
        (s["empty"] == true ? to : from) = std::to_string(s["i"].get<int>());
    }
    if (first["hold"]["empty"] == true) {
        to = "hold";
    }
    // The board is whatever the generator made, so a start without a piece or a free place skips
    // the test instead of failing it.
    if (from.empty() || to.empty()) {
        GTEST_SKIP() << "the fresh board has no legal first move";
    }
    // The start overlay takes the first press; the drag comes after it.
    ASSERT_EQ(run("tap StartButton\ndrag " + from + " " + to + "\ndump\n"), 0) << err_.str();
    // Index 1, as the dump of the first script is still in the output.
    EXPECT_EQ(dumps().at(1)["moves"], 1);
}

}  // namespace
