#pragma once
// Reads the program's options (CLI11). Bad values get one clear line and exit status 2;
// --help prints the usage and exits 0.

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "app/AppOptions.h"

namespace app {

class CommandLine {
  public:
    static constexpr int kUsageError = 2;

    struct Result {
        std::optional<AppOptions> options;  // set when the program should run
        int exitCode = 0;                   // otherwise, the status to stop with
    };

    // Messages go to out (help) and err (mistakes).
    static Result parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

    // "WxH" with both sides in [minSide, maxSide]; false with the reason in error.
    static bool parseSize(std::string_view text, int& width, int& height, std::string& error);
};

}  // namespace app
