/*
 * Checks which folder DataDir::resolve picks, in what order it weighs its sources, what it does
 * when the folder cannot be made, and that DataDir::set replaces what DataDir::get returns. The
 * fixture gives each test a scratch folder with HOME inside it and no XDG_DATA_HOME, so the real
 * data folder stays out of play. The environment belongs to the whole process, so TearDown
 * restores both variables.
 */
#include "engine/core/DataDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/LogCapture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Points HOME and XDG_DATA_HOME at a scratch folder and puts them back afterwards.
class DataDirTest : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the real name over the six X's in place, so it needs a buffer of its own
        // that can be changed.
        std::string tmpl = (fs::temp_directory_path() / "slotsort-datadir-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        save("HOME", home_);
        save("XDG_DATA_HOME", xdg_);
        setenv("HOME", (dir_ / "home").c_str(), 1);
        unsetenv("XDG_DATA_HOME");
    }
    void TearDown() override {
        restore("HOME", home_);
        restore("XDG_DATA_HOME", xdg_);
        fs::remove_all(dir_);
    }
    static void save(const char* name, std::optional<std::string>& into) {
        const char* v = getenv(name);
        // Unset and empty stay apart: a variable that was not set becomes nullopt, and restore
        // then unsets it instead of leaving it empty.
        into = v ? std::optional<std::string>(v) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& v) {
        if (v) {
            setenv(name, v->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    fs::path dir_;
    std::optional<std::string> home_, xdg_;
};

TEST_F(DataDirTest, ChoosesCommandLineThenXdgThenHome) {
    struct Case {
        const char* name;
        std::optional<fs::path> cli;
        std::optional<std::string> xdg;  // relative to dir_ unless it starts with '!'
        fs::path expected;               // relative to dir_
    };
    const Case cases[] = {
        {"command line wins", fs::path("cli"), std::string("xdg"), "cli"},
        {"xdg when no command line", std::nullopt, std::string("xdg"), "xdg/slotsort"},
        {"home when no xdg", std::nullopt, std::nullopt, "home/.local/share/slotsort"},
        {"empty xdg is unset", std::nullopt, std::string("!"), "home/.local/share/slotsort"},
        {"relative xdg is ignored", std::nullopt, std::string("!relative/dir"),
         "home/.local/share/slotsort"},
    };
    for (const Case& c : cases) {
        if (!c.xdg) {
            unsetenv("XDG_DATA_HOME");
        } else if ((*c.xdg)[0] == '!') {
            // Skipping the '!' passes the rest on without dir_ in front: "!" sets an empty value,
            // "!relative/dir" sets "relative/dir".
            setenv("XDG_DATA_HOME", c.xdg->c_str() + 1, 1);
        } else {
            setenv("XDG_DATA_HOME", (dir_ / *c.xdg).c_str(), 1);
        }
        std::optional<fs::path> cli;
        if (c.cli) {
            cli = dir_ / *c.cli;
        }
        fs::path got = DataDir::resolve(cli);
        EXPECT_EQ(got, dir_ / c.expected) << c.name;
        // resolve must also create the folder, since nothing here makes it beforehand.
        EXPECT_TRUE(fs::is_directory(got)) << c.name;
    }
}

TEST_F(DataDirTest, UncreatableFolderFallsBackToTempWithAWarning) {
    // A regular file as the parent makes creation fail whatever rights the user running the tests
    // has.
    std::ofstream(dir_ / "file") << "not a folder";
    LogCapture capture;
    fs::path got = DataDir::resolve(dir_ / "file" / "data");
    EXPECT_EQ(got, fs::temp_directory_path() / "slotsort");
    EXPECT_TRUE(fs::is_directory(got));
    EXPECT_TRUE(
        capture.contains("Cannot create the data folder " + (dir_ / "file" / "data").string()));
}

TEST_F(DataDirTest, SetOverridesTheProcessWideFolder) {
    DataDir::set(dir_ / "chosen");
    EXPECT_EQ(DataDir::get(), dir_ / "chosen");
    DataDir::set(dir_ / "other");
    EXPECT_EQ(DataDir::get(), dir_ / "other");
}

}  // namespace
}  // namespace engine
