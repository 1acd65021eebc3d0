#pragma once
// The window front end (SDL, OpenGL, text rasterising, sound card, debug panel) is built as a
// module the program loads with dlopen only when it opens a window: a headless run then loads
// none of those libraries. The module uses the program's own engine (its singletons, log and
// statics) through the symbols the program exports, so it must come from the same build; a stamp
// of the headers both were compiled against tells a stale module apart.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "backend/sdl/SdlBackendOptions.h"
#include "backend/sdl/WindowFrontEnd.h"

namespace backend {

// What the module's entry function returns. The first two fields keep their place whatever else
// changes, so a module of another build is recognised before anything else of it is used.
struct WindowModuleEntry {
    uint32_t interfaceVersion;
    const char* buildStamp;
    std::unique_ptr<WindowFrontEnd> (*create)(const SdlBackendOptions& options);
};

class WindowModule {
  public:
    // Raised whenever WindowModuleEntry changes.
    static constexpr uint32_t kInterfaceVersion = 1;
    static constexpr const char* kFileName = "slotsort-window.so";
    // The module's extern "C" function: const WindowModuleEntry* slotsortWindowModule().
    static constexpr const char* kEntryName = "slotsortWindowModule";

    // The stamp of the build this program comes from; a module must carry the same.
    static const char* buildStamp();
    // Where the program looks for the module: beside its own executable (empty when the
    // executable's path cannot be read).
    static std::filesystem::path defaultPath();

    // A window made by the module at `path`, not opened yet; null with a message naming the file
    // in `error` when the module is missing, cannot be loaded or is from another build. A module
    // that loaded stays loaded until the program exits.
    static std::unique_ptr<WindowFrontEnd> createWindow(const SdlBackendOptions& options,
                                                        const std::filesystem::path& path,
                                                        std::string& error);
    static std::unique_ptr<WindowFrontEnd> createWindow(const SdlBackendOptions& options,
                                                        std::string& error) {
        return createWindow(options, defaultPath(), error);
    }

  private:
    static const WindowModuleEntry* load(const std::filesystem::path& path, std::string& error);
};

}  // namespace backend
