// Scenario scripts through the runner the game's --script option uses, in a headless engine
// started as the app starts it for a script. By default no level scene is registered, so `load`
// and the bot stop with their documented errors and every other command runs on an empty scene
// (thousands of inputs a second); SLOTSORT_FUZZ_SCENES=1 registers the game's scenes, for a
// slower run that plays the real levels. The engine reports the game closed after kFrameCap frames,
// which the runner (and its bot) treat as the end of the script, so long `frames`, `seconds` or
// `autoplay` lines stay cheap. Whatever the text, the run must end with 0, or with the documented
// status 3 and one line naming the script line.

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "app/ScenarioRunner.h"

namespace {

using fuzz::FuzzSupport;

// Enough for a load, a tap and a drag; a script's later lines still parse and fail fast.
constexpr int64_t kFrameCap = 48;

// The last line of text, with its line end.
std::string_view lastLine(std::string_view text) {
    if (text.size() < 2) {
        return text;
    }
    size_t before = text.rfind('\n', text.size() - 2);
    return before == std::string_view::npos ? text : text.substr(before + 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::startGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto run = FuzzSupport::freshRun(kFrameCap);
    std::istringstream script{std::string(FuzzSupport::text(data, size))};
    std::ostringstream out, err;
    app::ScenarioRunner runner(*run->engine, out, err);
    int status = runner.run(script, "fuzz");
    if (status != 0 && status != app::ScenarioRunner::kFailed) {
        std::fprintf(stderr, "scenario ended with status %d\n", status);
        std::abort();
    }
    // The bot's progress bar may come before the stopping line.
    std::string message = err.str();
    std::string_view tail = lastLine(message);
    if (status == app::ScenarioRunner::kFailed &&
        (tail.rfind("fuzz:", 0) != 0 || tail.back() != '\n')) {
        std::fprintf(stderr, "scenario stopped without its one line: %s\n", message.c_str());
        std::abort();
    }
    return 0;
}
