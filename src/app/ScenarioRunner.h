#pragma once
// Runs a scenario script against a live engine: frames, touches and drags, keys, taps on named
// buttons, app pause and resume, stored preferences, and JSON dumps of the level and the store.
// Every input goes through the engine's input as a person's would. The first line that cannot be
// carried out stops the run with one message naming it.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptInput.h"

namespace engine {
class Engine;
}

namespace app {

class ScenarioRunner {
  public:
    // Exit status of a script that stopped on a bad line.
    static constexpr int kFailed = 3;
    // Drawn frames a screenshot may take to arrive.
    static constexpr int kScreenshotFrames = 10;
    // A line or a whole script longer than this is not a script (/dev/zero has no line ends,
    // `yes` never ends): the run stops instead of holding it all in memory.
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;
    static constexpr std::size_t kMaxScriptBytes = 16 * 1024 * 1024;

    // How a renderer saves a picture: request() asks for the next drawn frame, result() is
    // empty until it was written, then whether that worked.
    struct Screenshots {
        std::function<void(const std::filesystem::path&)> request;
        std::function<std::optional<bool>()> result;
    };

    // dump and prefs lines go to out; the stopping message to err.
    ScenarioRunner(engine::Engine& engine, std::ostream& out, std::ostream& err);

    // Without this (a headless run) the screenshot command fails.
    void setScreenshots(Screenshots s) { screenshots_ = std::move(s); }

    // Runs the script to its end (0) or to its first bad line (kFailed). name prefixes messages.
    // A script that cannot be read to its end (a read error, a folder, one past the size
    // limits) stops the run with kFailed as well, after the lines read before.
    int run(std::istream& script, const std::string& name);
    // The same from a file, or from standard input for "-".
    int runFile(const std::string& path);

    ScriptInput& input() { return input_; }

  private:
    using Args = std::vector<std::string_view>;
    struct Command;
    static const Command kCommands[];

    void execute(std::string_view line);
    void step(int frames = 1);

    void load(const Args& a, std::string_view rest);
    void frames(const Args& a, std::string_view rest);
    void seconds(const Args& a, std::string_view rest);
    void touch(const Args& a, std::string_view rest);
    void touches(const Args& a, std::string_view rest);
    void key(const Args& a, std::string_view rest);
    void drag(const Args& a, std::string_view rest);
    void tap(const Args& a, std::string_view rest);
    void autoplay(const Args& a, std::string_view rest);
    void autoplayChallenges(const Args& a, std::string_view rest);
    // Lets a bot (AutoPlayer or ChallengeAutoPlayer) play the levels a[0] asks for.
    template <class Bot>
    void runBot(const Args& a);
    void set(const Args& a, std::string_view rest);
    void setString(const Args& a, std::string_view rest);
    void dump(const Args& a, std::string_view rest);
    void prefs(const Args& a, std::string_view rest);
    void screenshot(const Args& a, std::string_view rest);
    void pause(const Args& a, std::string_view rest);
    void resume(const Args& a, std::string_view rest);
    // Stops the line when the script paused the game: nothing that runs frames can go on.
    void requireRunning() const;

    engine::Engine& engine_;
    std::ostream& out_;
    std::ostream& err_;
    ScriptInput input_;
    std::optional<Screenshots> screenshots_;
    // Set by `pause`, so a pause that comes from the window (a person minimised it) is waited
    // out instead of failing the script.
    bool pausedByScript_ = false;
};

}  // namespace app
