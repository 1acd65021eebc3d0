#include "backend/sdl/WindowModule.h"

#include <dlfcn.h>

#include <cstring>
#include <system_error>

#include <slotsort_window_stamp.h>

#include "engine/core/Log.h"

namespace backend {

const char* WindowModule::buildStamp() {
    return SLOTSORT_WINDOW_MODULE_STAMP;
}

std::filesystem::path WindowModule::defaultPath() {
    // argv[0] may be a bare name found on PATH; the kernel knows the file that really runs.
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) {
        return {};
    }
    return exe.parent_path() / kFileName;
}

const WindowModuleEntry* WindowModule::load(const std::filesystem::path& path,
                                            std::string& error) {
    if (path.empty()) {
        error = "the window module cannot be found: the program's own path is unknown";
        return nullptr;
    }
    // A name without a folder would send dlopen searching the library path.
    std::error_code ec;
    const std::string file = std::filesystem::absolute(path, ec).string();
    if (ec || !std::filesystem::is_regular_file(file, ec)) {
        error = "the window module " + path.string() + " is missing";
        return nullptr;
    }
    // Every symbol bound now, so a module that does not fit this program fails here, with the
    // missing name, and not in the middle of a frame.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = "the window module " + file + " cannot be loaded: " + (why ? why : "unknown error");
        return nullptr;
    }
    using EntryFunction = const WindowModuleEntry* (*)();
    auto entryFunction = reinterpret_cast<EntryFunction>(dlsym(handle, kEntryName));
    const WindowModuleEntry* entry = entryFunction ? entryFunction() : nullptr;
    if (!entry) {
        dlclose(handle);
        error = "the file " + file + " is not the game's window module (it has no " +
                kEntryName + ")";
        return nullptr;
    }
    std::string mismatch;
    if (entry->interfaceVersion != kInterfaceVersion) {
        mismatch = "its interface " + std::to_string(entry->interfaceVersion) +
                   ", the program's " + std::to_string(kInterfaceVersion);
    } else if (!entry->buildStamp || std::strcmp(entry->buildStamp, buildStamp()) != 0) {
        mismatch = std::string("its stamp ") + (entry->buildStamp ? entry->buildStamp : "none") +
                   ", the program's " + buildStamp();
    }
    if (!mismatch.empty()) {
        error = "the window module " + file + " is from another build of the game (" + mismatch +
                "); build it again with the program";
        dlclose(handle);
        return nullptr;
    }
    return entry;
}

std::unique_ptr<WindowFrontEnd> WindowModule::createWindow(const SdlBackendOptions& options,
                                                           const std::filesystem::path& path,
                                                           std::string& error) {
    const WindowModuleEntry* entry = load(path, error);
    if (!entry) {
        engine::Log::error(error);
        return nullptr;
    }
    return entry->create(options);
}

}  // namespace backend
