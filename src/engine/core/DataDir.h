#pragma once
// Where the game keeps what it writes (preferences, log, analytics journal): chosen once per
// process from the command line or the XDG conventions.

#include <filesystem>
#include <optional>
#include <stdexcept>

namespace engine {

class DataDir {
  public:
    // No usable data folder; what() is one line naming the folder and why.
    class Unusable : public std::runtime_error {
      public:
        using std::runtime_error::runtime_error;
    };

    // --data-dir DIR if given, else $XDG_DATA_HOME/slotsort, else ~/.local/share/slotsort.
    // Missing folders are created private to the user (mode 0700). A folder that is not a
    // folder, cannot be made or cannot be written throws Unusable: there is no fallback, since
    // any shared place could be set up by another user first. The default folder must also
    // belong to the user.
    static std::filesystem::path resolve(const std::optional<std::filesystem::path>& cli);

    // The process-wide data folder; resolve(nullopt) on first use unless set before.
    static void set(std::filesystem::path dir);
    static std::filesystem::path get();
};

}  // namespace engine
