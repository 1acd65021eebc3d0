#pragma once
// Finds the game's content folder (levels, settings assets, scenes): --content DIR, else the
// content installed beside the program (PREFIX/share/slotsort/content for PREFIX/bin/slotsort),
// else the source tree's content/ for a build that is not installed.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace app {

class ContentFolder {
  public:
    // Where an installed program finds its content, from the folder that holds the program.
    static constexpr const char* kInstalledFromBin = "../share/slotsort/content";

    // No content folder with the expected layout; what() is one line.
    class Missing : public std::runtime_error {
      public:
        using std::runtime_error::runtime_error;
    };

    // The first of the three that holds the content's folders; a --content folder that does
    // not hold them throws Missing rather than falling back to content of another version.
    // executable: the running program's file (empty: unknown); builtIn: the source tree's.
    static std::filesystem::path resolve(const std::optional<std::filesystem::path>& cli,
                                         const std::filesystem::path& executable,
                                         const std::filesystem::path& builtIn);

    // Empty when dir has the content's layout, else what is missing.
    static std::string layoutProblem(const std::filesystem::path& dir);

    // The running program's file: /proc/self/exe where there is one, else argv0 made absolute
    // when it names a path; empty when neither does.
    static std::filesystem::path executable(const char* argv0);

    // Points the settings assets and the level loader at dir.
    static void use(const std::filesystem::path& dir);
};

}  // namespace app
