// Scripts in the splash scene: pause and resume, the activations they report and the dump.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "TinyBoardParts.h"
#include "app/ScenarioRunner.h"
#include "backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PrefStore.h"
#include "platform/Analytics.h"
#include "platform/AppEvents.h"
#include "platform/RecordingAnalytics.h"
#include "platform/RemoteConfig.h"
#include "scenes/SceneCatalog.h"

namespace {

using Json = nlohmann::json;
constexpr int kMenu = scenes::SceneCatalog::kMainMenu;

// One run of a script from a fresh start: its own engine with every scene of the game (and an
// empty stand-in at the menu's index), the services in their start state.
struct FreshRun {
    // The services are static and outlive a run, so they are reset before this run's journal
    // becomes the sink; otherwise state from an earlier run could leak into this one. The members,
    // engine included, already exist when this body runs.
    explicit FreshRun(const std::filesystem::path& dir) {
        platform::Analytics::reset();
        platform::AppEvents::reset();
        platform::RemoteConfig::reset();
        platform::Analytics::setSink(journal);
        engine::PrefStore::open(dir);
        scenes::SceneCatalog::registerAll(e);
        e.registerScene(kMenu, "Menu", [](engine::Scene&) {});
    }
    // Runs before the members are destroyed, so the store is closed while the engine still exists.
    ~FreshRun() {
        engine::PrefStore::close();
        platform::Analytics::reset();
        platform::AppEvents::reset();
    }
    // May be called again on the same run: the engine carries on and out keeps growing, while the
    // line numbers in messages start again at 1.
    int script(const std::string& text) {
        std::istringstream in(text);
        return runner.run(in, "t.txt");
    }
    size_t activations() const { return journal->ofType("app_activate").size(); }
    std::vector<Json> dumps() const { return apptest::jsonLines(out.str()); }

    std::shared_ptr<platform::RecordingAnalytics> journal =
        std::make_shared<platform::RecordingAnalytics>();
    // Declared in order of need: the engine takes the backend, and the runner refers to the engine
    // and both streams.
    backend::HeadlessBackend hb;
    engine::Engine e{&hb};
    std::ostringstream out, err;
    app::ScenarioRunner runner{e, out, err};
};

class ScenarioPauseTest : public testing::Test {
  protected:
    apptest::TempFolder scratch_;
};

TEST_F(ScenarioPauseTest, TheSplashDumpsItsSceneAndTheBootsWorkThenMovesOnAfterASecond) {
    FreshRun run(scratch_.path());
    // 0.9 s stays within the splash's second; the further 0.15 s makes 1.05 s and passes it.
    EXPECT_EQ(run.script("load 0\ndump\nseconds 0.9\ndump\nseconds 0.15\ndump\n"), 0)
        << run.err.str();
    std::vector<Json> d = run.dumps();
    ASSERT_EQ(d.size(), 3u);
    // A copy, from which the parts checked on their own are erased so that the rest can be
    // compared whole. An extra field in the splash's dump therefore fails the test.
    Json boot = d[0];
    ASSERT_TRUE(boot.contains("ads")) << "the adverts on screen, as in every scene";
    EXPECT_TRUE(boot["ads"]["showing"].is_null());
    boot.erase("ads");
    // The splash shows no button and no bar.
    EXPECT_EQ(boot["controls"], Json::array());
    boot.erase("controls");
    EXPECT_EQ(boot, Json::parse(R"({"scene":0,"paused":false,"timeScale":1,"analytics":true,)"
                                R"("appEvents":true})"));
    EXPECT_EQ(d[1]["scene"], 0);
    EXPECT_EQ(d[2]["scene"], kMenu);
    EXPECT_TRUE(d[2].contains("state")) << "past the splash the dump is the level's again";
    EXPECT_EQ(run.activations(), 1u);
}

TEST_F(ScenarioPauseTest, PauseAndResumeTakeEffectAtOnceAndTheReturnReportsOneMoreActivation) {
    FreshRun run(scratch_.path());
    EXPECT_EQ(run.script("load 0\nframes 2\npause\ndump\nset k 1\nprefs\nresume\ndump\n"), 0)
        << run.err.str();
    // The middle line is the output of prefs, not a dump, so d[1] holds the stored keys.
    std::vector<Json> d = run.dumps();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]["paused"], true);
    EXPECT_EQ(d[1]["k"], 1) << "a paused game still takes stored values";
    EXPECT_EQ(d[2]["paused"], false);
    // One activation from the start and one from the resume.
    EXPECT_EQ(run.activations(), 2u);

    // Past the splash its starter still listens.
    EXPECT_EQ(run.script("seconds 1.05\npause\nresume\npause\nresume\n"), 0) << run.err.str();
    EXPECT_EQ(run.e.activeSceneIndex(), kMenu);
    // Two more rounds of pause and resume on top of the 2 activations above, now with the menu's
    // scene active.
    EXPECT_EQ(run.activations(), 4u);
}

TEST_F(ScenarioPauseTest, ACommandThatRunsFramesStopsAPausedScriptWithOneLine) {
    // Some of these could not work on the splash even unpaused: it shows no button to tap, and no
    // screenshots are set up. That the pause is named in the message shows it is checked first.
    const char* lines[] = {
        "frames 1", "seconds 0.5", "load 2",         "touch began 10 10",   "touches 2",
        "key A",    "drag 0 1",    "tap PlayButton", "screenshot shot.png", "autoplay 1"};
    for (const char* line : lines) {
        FreshRun run(scratch_.path());
        int64_t frames = 0;
        // Run as a script of its own, so the frame count is taken before the pause and a frame run
        // after it would show.
        ASSERT_EQ(run.script("load 0\nframes 3\n"), 0);
        frames = run.e.timeState().frameCount;
        EXPECT_EQ(run.script("pause\n" + std::string(line) + "\ndump\n"),
                  app::ScenarioRunner::kFailed)
            << line;
        std::string err = run.err.str();
        EXPECT_EQ(err, "t.txt:2: " + std::string(line) + ": the game is paused; resume first\n");
        EXPECT_EQ(run.e.timeState().frameCount, frames) << line << ": no frame ran";
        EXPECT_EQ(run.out.str(), "") << line;
        EXPECT_EQ(run.e.activeSceneIndex(), scenes::SceneCatalog::kSplash) << line;
    }
}

TEST_F(ScenarioPauseTest, PauseAndResumeComeInTurns) {
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"pause\npause\n", "t.txt:2: pause: the game is already paused\n"},
        {"resume\n", "t.txt:1: resume: the game is not paused (pause first)\n"},
        {"pause\nresume\nresume\n", "t.txt:3: resume: the game is not paused (pause first)\n"},
        {"pause now\n", "t.txt:1: pause now: expected pause\n"},
    };
    for (const auto& c : cases) {
        // A new run for each case, since the first case leaves its game paused.
        FreshRun run(scratch_.path());
        EXPECT_EQ(run.script(c.script), app::ScenarioRunner::kFailed) << c.script;
        EXPECT_EQ(run.err.str(), c.error);
    }
}

}  // namespace
