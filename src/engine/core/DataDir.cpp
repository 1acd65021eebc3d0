#include "engine/core/DataDir.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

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

// Empty on success, else the reason the folder is unusable.
std::string ensureFolder(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        return ec.message();
    }
    if (!fs::is_directory(dir, ec)) {
        return "not a directory";
    }
    return {};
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
        dir = "~/.local/share/slotsort";
        Log::warn("Neither XDG_DATA_HOME nor HOME is set");
    } else if (std::string why = ensureFolder(dir); why.empty()) {
        return dir;
    } else {
        Log::warn("Cannot create the data folder {}: {}", dir.string(), why);
    }
    std::error_code ec;
    fs::path fallback = fs::temp_directory_path(ec);
    if (ec) {
        fallback = "/tmp";
    }
    fallback /= "slotsort";
    if (std::string why = ensureFolder(fallback); !why.empty()) {
        Log::error(
            "Cannot create the fallback data folder {} either ({}); using the working "
            "directory",
            fallback.string(), why);
        return fs::current_path(ec);
    }
    Log::warn("Using {} as the data folder instead of {}", fallback.string(), dir.string());
    return fallback;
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
