/*
 * Picks the folder the game loads its content from and points the loaders at it. resolve tries its
 * candidates in order and accepts one only if layoutProblem finds nothing missing; executable
 * supplies the program path from which the installed candidate is derived, and use applies a
 * chosen folder.
 */
#include "app/ContentFolder.h"

#include <system_error>

#include "engine/resources/Resources.h"
#include "scenes/LevelLoader.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The folders every build of the game reads from.
constexpr const char* kFolders[] = {"levels", "resources", "scenes"};

}  // namespace

std::string ContentFolder::layoutProblem(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        return fs::exists(dir, ec) ? "not a folder" : "no such folder";
    }
    // Stops at the first missing subfolder, so the message names one even when several are absent.
    for (const char* sub : kFolders) {
        if (!fs::is_directory(dir / sub, ec)) {
            return std::string("not a content folder (it has no ") + sub + "/ folder)";
        }
    }
    return {};
}

fs::path ContentFolder::resolve(const std::optional<fs::path>& cli, const fs::path& executable,
                                const fs::path& builtIn) {
    if (cli) {
        if (std::string why = layoutProblem(*cli); !why.empty()) {
            throw Missing("--content " + cli->string() + ": " + why);
        }
        return *cli;
    }
    if (!executable.empty()) {
        // For /usr/bin/slotsort this gives /usr/share/slotsort/content. lexically_normal works on
        // the text alone and does not follow links.
        fs::path installed = (executable.parent_path() / kInstalledFromBin).lexically_normal();
        if (layoutProblem(installed).empty()) {
            return installed;
        }
    }
    if (layoutProblem(builtIn).empty()) {
        return builtIn;
    }
    throw Missing("no content folder: none installed beside " +
                  (executable.empty() ? std::string("the program") : executable.string()) +
                  " and the source tree's " + builtIn.string() +
                  " is gone (name one with --content)");
}

fs::path ContentFolder::executable(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) {
        return self;
    }
    fs::path given = argv0 ? fs::path(argv0) : fs::path();
    // A bare name such as "slotsort" was found through the search path; making it absolute would
    // wrongly place it in the current folder.
    if (!given.has_parent_path()) {
        return {};
    }
    fs::path abs = fs::absolute(given, ec);
    return ec ? fs::path() : abs;
}

void ContentFolder::use(const fs::path& dir) {
    // The two roots differ: assets start at the resources subfolder, levels at the content folder
    // itself.
    engine::Resources::setRoot(dir / "resources");
    scenes::LevelLoader::setContentRoot(dir);
}

}  // namespace app
