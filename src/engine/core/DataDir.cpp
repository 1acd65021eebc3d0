#include "engine/core/DataDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> envPath(const char* name) {
    const char* v = std::getenv(name);
    if (v == nullptr || *v == '\0') {
        return std::nullopt;
    }
    return fs::path(v);
}

// The folder as a message shows it: a path of thousands of characters would not be one line.
std::string shown(const fs::path& dir) {
    constexpr std::size_t kMax = 120;
    std::string s = dir.string();
    return s.size() <= kMax ? s : s.substr(0, kMax) + "...";
}

[[noreturn]] void unusable(const fs::path& dir, const std::string& why) {
    throw DataDir::Unusable("data folder " + shown(dir) + ": " + why);
}

// Makes every missing folder down to dir, each private to the user.
void makeFolders(const fs::path& dir) {
    fs::path partial;
    for (const fs::path& part : dir) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            unusable(dir, "cannot be created (" + std::string(std::strerror(errno)) + ")");
        }
    }
}

// Throws unless dir is a folder this process can create files in. Writing a file is the one
// test a read-only mount, a permission or a full inode table cannot slip past.
void checkUsable(const fs::path& dir, bool mustBeOwn) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) {
        unusable(dir, std::strerror(errno));
    }
    if (!S_ISDIR(st.st_mode)) {
        unusable(dir, "not a folder");
    }
    if (mustBeOwn && st.st_uid != ::geteuid()) {
        unusable(dir, "belongs to another user");
    }
    std::string probe = (dir / ".write-test-XXXXXX").string();
    int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        unusable(dir, "cannot be written (" + std::string(std::strerror(errno)) + ")");
    }
    ::close(fd);
    ::unlink(probe.c_str());
}

fs::path preferred(const std::optional<fs::path>& cli) {
    if (cli && !cli->empty()) {
        std::error_code ec;
        fs::path abs = fs::absolute(*cli, ec);
        return ec ? *cli : abs;
    }
    // XDG asks to ignore relative values: they would depend on the working directory.
    if (auto xdg = envPath("XDG_DATA_HOME"); xdg && xdg->is_absolute()) {
        return *xdg / "slotsort";
    }
    if (auto home = envPath("HOME")) {
        return *home / ".local" / "share" / "slotsort";
    }
    return {};
}

std::mutex gMutex;
std::optional<fs::path> gCurrent;

}  // namespace

fs::path DataDir::resolve(const std::optional<fs::path>& cli) {
    fs::path dir = preferred(cli);
    if (dir.empty()) {
        throw Unusable(
            "no data folder: neither XDG_DATA_HOME nor HOME is set (name one with "
            "--data-dir)");
    }
    makeFolders(dir);
    checkUsable(dir, !(cli && !cli->empty()));
    return dir;
}

void DataDir::set(fs::path dir) {
    std::lock_guard lock(gMutex);
    gCurrent = std::move(dir);
}

fs::path DataDir::get() {
    std::lock_guard lock(gMutex);
    if (!gCurrent) {
        gCurrent = resolve(std::nullopt);
    }
    return *gCurrent;
}

}  // namespace engine
