// The program's side of the window module: a file that is not a module this build can use is
// refused with a message that names the file and what is wrong with it, before anything of the
// module is called.

#include "backend/sdl/WindowModule.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using backend::WindowModule;

// The modules here must be built before the tests run. If one were absent, its case would get the
// "is missing" message instead of the one it expects.
const fs::path kFixtures = fs::path(SLOTSORT_TEST_BIN_DIR) / "fixtures";

// A refusal is a null window together with a text in error. The table covers the path, the file
// itself, its entry point, its build stamp and its interface number.
TEST(WindowModuleTest, AFileThatIsNoModuleOfThisBuildIsRefusedNamingTheFileAndWhy) {
    testsupport::TempDir dir("window-module");
    const fs::path text = dir.path() / WindowModule::kFileName;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // module loader opens the file.
    std::ofstream(text) << "not a shared library\n";
    // Taken from the program itself, so the expected message stays right from build to build.
    const std::string ours = WindowModule::buildStamp();
    struct Case {
        const char* what;
        fs::path path;
        std::string message;
    };
    const Case cases[] = {
        {"no file", dir.path() / "absent.so",
         "the window module " + (dir.path() / "absent.so").string() + " is missing"},
        {"a folder", dir.path(), "the window module " + dir.path().string() + " is missing"},
        {"no path", fs::path(), "the window module cannot be found: the program's own path is unknown"},
        {"not a library", text, "the window module " + text.string() + " cannot be loaded: "},
        {"no entry point", kFixtures / "window_module_no_entry.so",
         "the file " + (kFixtures / "window_module_no_entry.so").string() +
             " is not the game's window module (it has no slotsortWindowModule)"},
        {"another build", kFixtures / "window_module_other_build.so",
         "the window module " + (kFixtures / "window_module_other_build.so").string() +
             " is from another build of the game (its stamp another-build, the program's " + ours +
             "); build it again with the program"},
        {"another interface", kFixtures / "window_module_other_interface.so",
         "the window module " + (kFixtures / "window_module_other_interface.so").string() +
             " is from another build of the game (its interface 0, the program's " +
             std::to_string(WindowModule::kInterfaceVersion) + "); build it again with the program"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh for each case, so a message left by the previous one can't satisfy the check.
        std::string error;
        EXPECT_EQ(WindowModule::createWindow({}, c.path, error), nullptr);
        // Only the start is compared, because the "cannot be loaded" message goes on with a reason
        // that the table leaves open.
        EXPECT_THAT(error, testing::StartsWith(c.message));
    }
}

TEST(WindowModuleTest, TheModuleIsLookedForBesideTheRunningProgramNotInTheWorkingFolder) {
    // On Linux this link leads to the running executable, wherever the test was started from.
    const fs::path self = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(WindowModule::defaultPath(), self.parent_path() / WindowModule::kFileName);
    EXPECT_TRUE(WindowModule::defaultPath().is_absolute());
}

}  // namespace
