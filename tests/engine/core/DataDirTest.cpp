/*
 * Checks how DataDir picks, creates and vets the folder for the program's data. The fixture gives
 * each test its own scratch folder and sets HOME and XDG_DATA_HOME in the real process
 * environment, so these tests must not share a process with threads that read or change it. A test
 * shapes the environment, calls resolve() and compares the returned path or the thrown Unusable
 * with paths under the scratch folder. TearDown() puts the variables back before the folder is
 * deleted.
 */
#include "engine/core/DataDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Points HOME and XDG_DATA_HOME at a scratch folder and puts them back afterwards.
class DataDirTest : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp() writes the final name over the X's in this buffer, so the string has to be
        // mutable and dir_ may only be taken from it after the call.
        std::string tmpl = (fs::temp_directory_path() / "slotsort-datadir-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        save("HOME", home_);
        save("XDG_DATA_HOME", xdg_);
        // The "home" folder is named here but not made, so resolving the default folder has to
        // create every level from it downwards.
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
        // Keeps an unset variable (nullopt) apart from one set to an empty string, so restore()
        // can unset the first and set the second to empty again.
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
            // Skips the '!' and passes on the rest unchanged: "!" sets an empty value,
            // "!relative/dir" sets "relative/dir" without dir_ in front.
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
        EXPECT_TRUE(fs::is_directory(got)) << c.name;
    }
}

// No folder that cannot be used is swapped for a shared one another user could set up first.
TEST_F(DataDirTest, AnUnusableFolderIsRefusedNamingItAndWhy) {
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // cases use it.
    std::ofstream(dir_ / "file") << "not a folder";
    struct Case {
        const char* name;
        fs::path cli;  // empty: the default folder
        std::string expected;
    };
    const Case cases[] = {
        {"a file", dir_ / "file", (dir_ / "file").string() + ": not a folder"},
        {"below a file", dir_ / "file" / "data",
         (dir_ / "file" / "data").string() + ": cannot be created (Not a directory)"},
        {"a device", "/dev/null", "/dev/null: not a folder"},
        {"too long", dir_ / std::string(300, 'a'), "cannot be created (File name too long)"},
        // Read-only for root as well, unlike a folder without write permission.
        {"a folder no one can write", "/proc", "/proc: cannot be written"},
    };
    for (const Case& c : cases) {
        try {
            DataDir::resolve(c.cli);
            ADD_FAILURE() << c.name << ": taken";
        } catch (const DataDir::Unusable& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(c.expected), std::string::npos) << c.name << ": " << what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << c.name;
            // The 300-letter name alone is longer than this limit, so the message for that case
            // cannot quote the path in full. That is why its expected text holds only the reason.
            EXPECT_LT(what.size(), 200u) << c.name;
        }
    }
}

TEST_F(DataDirTest, WithoutHomeOrXdgThereIsNoDefaultFolder) {
    // SetUp() has already unset XDG_DATA_HOME, so neither source of a default is left.
    unsetenv("HOME");
    EXPECT_THROW(DataDir::resolve(std::nullopt), DataDir::Unusable);
}

TEST_F(DataDirTest, TheDefaultFolderIsMadePrivateToTheUser) {
    fs::path got = DataDir::resolve(std::nullopt);
    ASSERT_EQ(got, dir_ / "home/.local/share/slotsort");
    for (fs::path p : {dir_ / "home", dir_ / "home/.local", dir_ / "home/.local/share", got}) {
        // Compares for equality, so a single group or other bit on a newly made level, such as
        // 0755 in place of 0700, fails the test.
        EXPECT_EQ(fs::status(p).permissions(), fs::perms::owner_all) << p;
    }
    EXPECT_TRUE(fs::is_empty(got)) << "the write test leaves nothing behind";
}

TEST_F(DataDirTest, SetOverridesTheProcessWideFolder) {
    DataDir::set(dir_ / "chosen");
    // The path comes back as it was set, with no "slotsort" added, and a later set() replaces an
    // earlier one.
    EXPECT_EQ(DataDir::get(), dir_ / "chosen");
    DataDir::set(dir_ / "other");
    EXPECT_EQ(DataDir::get(), dir_ / "other");
}

}  // namespace
}  // namespace engine
