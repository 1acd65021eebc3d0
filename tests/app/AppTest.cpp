/*
 * Calls the program's main inside the test process with hand-built command lines and checks the
 * exit status and the text it leaves on standard error, standard output or in the journal. Each
 * test puts its input files in a scratch folder and goes through run, which resets the
 * process-wide clients, captures standard error and hands back the status. A refused command line
 * has to end with status 2 and a single line, an accepted one with 0. The environment is shared by
 * the whole process too, so the fixture saves XDG_DATA_HOME before each test and puts it back
 * afterwards.
 */
#include "app/App.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/Analytics.h"
#include "platform/ads/AdProfile.h"
#include "platform/AppEvents.h"

namespace {

namespace fs = std::filesystem;

// Command lines the program refuses before it starts a scene: the whole program runs, as
// from the shell, up to its exit status.
class AppTest : public testing::Test {
  protected:
    void SetUp() override {
        const char* xdg = getenv("XDG_DATA_HOME");
        // Copied into a string because a later setenv may invalidate the pointer from getenv. The
        // optional keeps "not set" apart from "set to an empty string".
        xdg_ = xdg ? std::optional<std::string>(xdg) : std::nullopt;
    }
    // Runs before the fixture's members are destroyed, so the clients are reset while scratch_
    // still exists.
    void TearDown() override {
        restoreXdg();
        resetServices();
    }
    // The program's clients live as long as the process; each run here starts them afresh.
    static void resetServices() {
        platform::Analytics::reset();
        platform::AppEvents::reset();
    }
    // The lines of the analytics journal in the data folder whose type is the one given.
    static int journalLines(const fs::path& data, const std::string& type) {
        // If the journal is missing, the first getline fails and the count is 0, so an expected 0
        // alone does not prove that a journal was kept.
        std::ifstream in(data / platform::Analytics::kJournalName);
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            // A plain text match: it relies on the journal writing no space after the colon, and a
            // line counts once at most.
            n += line.find("\"type\":\"" + type + "\"") != std::string::npos ? 1 : 0;
        }
        return n;
    }
    void restoreXdg() const {
        if (xdg_) {
            setenv("XDG_DATA_HOME", xdg_->c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
    }

    // The exit status; what went to standard error (by anyone: the log's console too) in err.
    static int run(std::vector<std::string> args, std::string& err) {
        resetServices();
        // The program name takes the place of argv[0]. It goes in before the pointers are
        // collected, since inserting moves the strings and would leave earlier pointers dangling.
        args.insert(args.begin(), "slotsort");
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        // C and C++ promise main a null pointer at argv[argc]. The count passed below comes from
        // args, so it leaves this entry out.
        argv.push_back(nullptr);
        // GoogleTest allows one capture of standard error at a time, so each capture must be
        // fetched before the next run begins.
        testing::internal::CaptureStderr();
        int status = app::App::main(static_cast<int>(args.size()), argv.data());
        err = testing::internal::GetCapturedStderr();
        return status;
    }

    apptest::TempFolder scratch_;
    // Refers into scratch_, so it has to be declared after it: members are initialised in order of
    // declaration.
    const fs::path& dir_ = scratch_.path();
    std::optional<std::string> xdg_;
};

TEST_F(AppTest, AnUnusableDataFolderContentFolderOrRemoteFileStopsWithOneLineAndStatusTwo) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // program looks at the file.
    std::ofstream(dir_ / "file") << "not a folder";
    const std::string data = (dir_ / "data").string();
    struct Case {
        std::vector<std::string> args;
        const char* xdg;  // XDG_DATA_HOME relative to dir_; null: as it was
        std::string expected;
    };
    // The 300-character name exceeds the 255 bytes Linux file systems commonly allow. /dev/null
    // exists but is no folder, and /dev/zero never reaches an end, so only a size limit can stop
    // the reading.
    const Case cases[] = {
        {{"--data-dir", "/dev/null"}, nullptr, "slotsort: data folder /dev/null: not a folder"},
        {{"--data-dir", (dir_ / "file").string()}, nullptr, "file: not a folder"},
        {{"--data-dir", (dir_ / std::string(300, 'd')).string()},
         nullptr,
         "cannot be created (File name too long)"},
        {{"--data-dir", "/proc"}, nullptr, "slotsort: data folder /proc: cannot be written"},
        // The default folder cannot be made: no shared folder instead.
        {{}, "file", "slotsort: data folder " + (dir_ / "file/slotsort").string()},
        {{"--data-dir", data, "--content", (dir_ / "file").string()},
         nullptr,
         "slotsort: --content " + (dir_ / "file").string() + ": not a folder"},
        {{"--data-dir", data, "--remote-config", "/dev/zero"},
         nullptr,
         "slotsort: Remote configuration /dev/zero: larger than 1 MiB (or it never ends)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--headless", "--frames", "1"});
        // The default-folder case has no arguments of its own, so its label is "--headless";
        // front() is valid there only because of the insert above.
        SCOPED_TRACE(args.front());
        if (c.xdg) {
            // Points at the regular file made above, so creating the slotsort folder beneath it
            // must fail.
            setenv("XDG_DATA_HOME", (dir_ / c.xdg).c_str(), 1);
        }
        std::string err;
        EXPECT_EQ(run(args, err), 2);
        // Searching backwards from position 0 can match only there, so this means "starts with".
        // It is checked apart from the expected text, which in some cases is a fragment from
        // further along the line.
        EXPECT_EQ(err.rfind("slotsort: ", 0), 0u) << err;
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        // Put back within the loop, because the cases after this one expect the variable as it
        // was.
        restoreXdg();
    }
}

TEST_F(AppTest, ABadAdProfileStopsWithOneLineNamingTheFieldAndStatusTwo) {
    const std::string data = (dir_ / "data").string();
    struct Case {
        const char* text;  // null: no file at all
        std::string expected;
    };
    // The first two break a range: 2 lies above 1, and in [3, 1] the second number is below the
    // first, so the path ends in index 1. Broken JSON and a missing file have no field to name, so
    // only the file name is looked for.
    const Case cases[] = {
        {R"({"networks": {"max": {"formats": {"Rewarded": {"fillRate": 2}}}}})",
         "/networks/max/formats/Rewarded/fillRate: expected a number from 0 to 1"},
        {R"({"networks": {"google": {"formats": {"Banner": {"latency": [3, 1]}}}}})",
         "/networks/google/formats/Banner/latency/1"},
        {R"({"networks": {"other": {}}})", "/networks/other: expected a network named"},
        {"{ not json", "profile.json"},
        {nullptr, "profile.json"},
    };
    for (const Case& c : cases) {
        fs::path file = dir_ / "profile.json";
        // Clears the previous case's profile, without which the null case would find a file.
        // Removing a file that is not there is no error.
        fs::remove(file);
        if (c.text) {
            std::ofstream(file) << c.text;
        }
        SCOPED_TRACE(c.expected);
        std::string err;
        EXPECT_EQ(run({"--data-dir", data, "--headless", "--frames", "1", "--ad-profile",
                       file.string()},
                      err),
                  2);
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    // The ad simulation is not among the clients resetServices resets, so it is cleared here for
    // the tests that follow.
    platform::ads::AdSimulation::reset();
}

TEST_F(AppTest, AnUnknownSceneStopsWithOneLineAndStatusTwo) {
    const std::string data = (dir_ / "data").string();
    for (const char* index : {"7", "5"}) {
        std::string err;
        EXPECT_EQ(run({"--data-dir", data, "--headless", "--frames", "1", "--scene", index}, err),
                  2);
        // Compares the whole text, so any extra log output on standard error fails the test as
        // well.
        EXPECT_EQ(err,
                  std::string("slotsort: --scene ") + index + ": no scene has that build index\n");
    }
}

// A plain run starts at the splash, whose starters report the launch; --scene and the bots skip
// it, and the journal is still kept.
TEST_F(AppTest, TheProgramStartsAtTheSplashUnlessToldOtherwise) {
    struct Case {
        std::vector<std::string> args;
        int activations;
    };
    // Scene 0 is the splash itself, so naming it still reports the launch once, while scene 2 goes
    // past it.
    const Case cases[] = {
        {{"--frames", "70"}, 1},
        {{"--frames", "3", "--scene", "0"}, 1},
        {{"--frames", "3", "--scene", "2"}, 0},
        // The bots load their own scenes: the journal and remote configuration start anyway.
        {{"--autoplay", "1"}, 0},
        {{"--autoplay-challenges", "1"}, 0},
    };
    int i = 0;
    for (const Case& c : cases) {
        // A folder for each case, data0 to data4, so the lines counted below come from that run
        // alone.
        const fs::path data = dir_ / ("data" + std::to_string(i++));
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--headless", "--data-dir", data.string()});
        SCOPED_TRACE(args[1]);
        std::string err;
        testing::internal::CaptureStdout();
        EXPECT_EQ(run(args, err), 0) << err;
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(journalLines(data, "init"), 1);
        EXPECT_EQ(journalLines(data, "app_activate"), c.activations);
    }
}

TEST_F(AppTest, AScriptStartsInTheSceneNamedAsAfterALoad) {
    const fs::path script = dir_ / "dump.txt";
    std::ofstream(script) << "dump\n";
    std::string err;
    testing::internal::CaptureStdout();
    int status = run({"--headless", "--data-dir", (dir_ / "data").string(), "--scene", "0",
                      "--script", script.string()},
                     err);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0) << err;
    // Checks only how the dump begins: scene 0 and not paused. The fields after that are left
    // open.
    EXPECT_EQ(out.rfind("{\"scene\":0,\"paused\":false,", 0), 0u) << out;
}

}  // namespace
