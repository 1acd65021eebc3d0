#pragma once
// Where the game keeps what it writes (preferences, log, analytics journal): chosen once per
// process from the command line or the XDG conventions.

#include <filesystem>
#include <optional>

namespace engine {

class DataDir {
  public:
    // --data-dir DIR if given, else $XDG_DATA_HOME/slotsort, else ~/.local/share/slotsort.
    // Creates the folder; if that fails, logs why and returns a folder under the system temp
    // folder instead so the game still runs.
    static std::filesystem::path resolve(const std::optional<std::filesystem::path>& cli);

    // The process-wide data folder; resolve(nullopt) on first use unless set before.
    static void set(std::filesystem::path dir);
    static std::filesystem::path get();
};

}  // namespace engine
