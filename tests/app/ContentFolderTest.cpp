/*
 * Builds real folders under a scratch directory and checks which one ContentFolder::resolve picks
 * from an optional command-line path, the program's own path and a built-in path. The first test
 * walks through the order of preference; the second expects an unusable choice to end in a Missing
 * exception with one line of text. Both lay out their folders with the fixture's content().
 */
#include "app/ContentFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
using app::ContentFolder;

class ContentFolderTest : public testing::Test {
  protected:
    // A folder with the content's layout (or all but its scenes/).
    fs::path content(const fs::path& rel, bool complete = true) {
        // create_directories makes the parents too, so rel may be as deep as
        // prefix/share/slotsort/content.
        for (const char* sub : {"levels", "resources", "scenes"}) {
            if (complete || std::string(sub) != "scenes") {
                fs::create_directories(dir_ / rel / sub);
            }
        }
        return dir_ / rel;
    }

    apptest::TempFolder scratch_;
    // Refers into scratch_, so scratch_ has to be declared first: members are initialised in the
    // order of declaration.
    const fs::path& dir_ = scratch_.path();
};

TEST_F(ContentFolderTest, CommandLineThenInstalledBesideTheProgramThenTheSourceTree) {
    enum Installed { kNone, kComplete, kIncomplete };
    struct Case {
        const char* name;
        const char* cli;  // relative to dir_; null: not given
        Installed installed;
        bool executableKnown;
        const char* expected;  // relative to dir_
    };
    const Case cases[] = {
        {"the command line first", "mine", kComplete, true, "mine"},
        {"then the installed content", nullptr, kComplete, true, "prefix/share/slotsort/content"},
        {"then the source tree's", nullptr, kNone, true, "src/content"},
        {"an installed folder without scenes is passed over", nullptr, kIncomplete, true,
         "src/content"},
        {"a program of unknown place uses the source tree's", nullptr, kComplete, false,
         "src/content"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the wipe, the complete installation made by the first two cases would still
        // stand in the third, which expects the source tree's folder because nothing is installed.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        content("mine");
        content("src/content");
        if (c.installed != kNone) {
            content("prefix/share/slotsort/content", c.installed == kComplete);
        }
        std::optional<fs::path> cli;
        if (c.cli) {
            cli = dir_ / c.cli;
        }
        // prefix/bin/slotsort pairs with prefix/share/slotsort/content. An empty path stands for a
        // program of unknown place, so the last case passes over an installation that is there.
        fs::path exe = c.executableKnown ? dir_ / "prefix/bin/slotsort" : fs::path();
        EXPECT_EQ(ContentFolder::resolve(cli, exe, dir_ / "src/content"), dir_ / c.expected);
    }
}

// A folder named on the command line is used or refused, never swapped for another.
TEST_F(ContentFolderTest, AnUnusableFolderIsRefusedInOneLine) {
    content("half", false);
    std::ofstream(dir_ / "file") << "not a folder";
    struct Case {
        std::optional<fs::path> cli;
        fs::path builtIn;
        std::string expected;
    };
    // The folder gone is never created, so no case has a source tree to fall back on. dir_ itself
    // lacks all three subfolders and the message names levels/, while half lacks scenes/ alone.
    const Case cases[] = {
        {dir_ / "file", dir_ / "gone", "--content " + (dir_ / "file").string() + ": not a folder"},
        {dir_ / "nowhere", dir_ / "gone", ": no such folder"},
        {dir_ / "half", dir_ / "gone", ": not a content folder (it has no scenes/ folder)"},
        {dir_, dir_ / "gone", ": not a content folder (it has no levels/ folder)"},
        {std::nullopt, dir_ / "gone",
         "no content folder: none installed beside " + (dir_ / "bin/slotsort").string() +
             " and the source tree's " + (dir_ / "gone").string() + " is gone"},
    };
    for (const Case& c : cases) {
        try {
            ContentFolder::resolve(c.cli, dir_ / "bin/slotsort", c.builtIn);
            ADD_FAILURE() << c.expected << ": taken";
        } catch (const ContentFolder::Missing& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        }
    }
}

TEST_F(ContentFolderTest, TheProgramIsTheRunningFile) {
    // Passes only while the test binary is itself named test_app.
    EXPECT_EQ(ContentFolder::executable(nullptr).filename(), "test_app");
}

}  // namespace
