/*
 * Reads a script and carries out each line before reading the next. run() enforces the size limits
 * and passes the line to execute(), which finds the command's row in the table, checks the
 * arguments and calls the handler. Handlers act on the shared input, the engine or the
 * preferences, and most that need frames get them from step(). Trouble is raised with fail(),
 * whose exception unwinds to run(), so the first failing line ends the script. The pause flag
 * outlives a line and bars frame-running commands until resume.
 */
#include "app/ScenarioRunner.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <istream>
#include <ostream>

#include "app/AutoPlayer.h"
#include "app/ButtonTap.h"
#include "app/ChallengeAutoPlayer.h"
#include "app/KeyNames.h"
#include "app/PieceDrag.h"
#include "app/ScenarioDump.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/UiSystem.h"

namespace app {
namespace {

// Why the current line cannot be carried out; caught by run(), which names the line.
struct ScriptError {
    std::string why;
};

// Does not return, so code after a failed check may rely on what was checked; key(), for one,
// dereferences its optional right after.
[[noreturn]] void fail(std::string why) {
    throw ScriptError{std::move(why)};
}

constexpr std::string_view kBlanks = " \t\r\n";

std::string_view trim(std::string_view s) {
    size_t b = s.find_first_not_of(kBlanks);
    if (b == std::string_view::npos) {
        return {};
    }
    size_t e = s.find_last_not_of(kBlanks);
    return s.substr(b, e - b + 1);
}

// The views point into s, in the end into the line buffer of run(), which the next line
// overwrites. A handler may use them but must not keep them.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (true) {
        i = s.find_first_not_of(kBlanks, i);
        if (i == std::string_view::npos) {
            break;
        }
        size_t e = s.find_first_of(kBlanks, i);
        if (e == std::string_view::npos) {
            e = s.size();
        }
        out.push_back(s.substr(i, e - i));
        i = e;
    }
    return out;
}

// The text after the first word.
std::string_view afterFirstWord(std::string_view s) {
    s = trim(s);
    size_t e = s.find_first_of(kBlanks);
    return e == std::string_view::npos ? std::string_view{} : trim(s.substr(e));
}

int toInt(std::string_view text, const char* what) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so comparing end is what rejects
    // "12x". A number too large for an int comes back in ec, and a leading plus is refused as
    // well.
    if (ec != std::errc() || end != text.data() + text.size()) {
        fail(std::string(what) + " must be a whole number, not '" + std::string(text) + "'");
    }
    return value;
}

int toCount(std::string_view text, const char* what) {
    int value = toInt(text, what);
    if (value < 0) {
        fail(std::string(what) + " cannot be negative");
    }
    return value;
}

float toFloat(std::string_view text, const char* what) {
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reads "inf" and "nan" as numbers. Without isfinite, "seconds inf" would set a
    // time that the clock never reaches.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        fail(std::string(what) + " must be a number, not '" + std::string(text) + "'");
    }
    return value;
}

}  // namespace

// One row of the command table. execute() checks the argument count and the pause against it
// before calling run, so a handler may index its arguments up to minArgs without a test of its
// own.
struct ScenarioRunner::Command {
    const char* name;
    int minArgs, maxArgs;  // maxArgs -1: the rest of the line is one text
    const char* usage;
    void (ScenarioRunner::*run)(const Args&, std::string_view rest);
    // Whether it runs frames, which a paused game cannot.
    bool runsFrames = true;
};

const ScenarioRunner::Command ScenarioRunner::kCommands[] = {
    {"load", 1, 1, "load BUILD_INDEX", &ScenarioRunner::load},
    {"frames", 1, 1, "frames N", &ScenarioRunner::frames},
    {"seconds", 1, 1, "seconds S", &ScenarioRunner::seconds},
    {"touch", 3, 3, "touch began|moved|ended X Y", &ScenarioRunner::touch},
    {"touches", 1, 1, "touches N", &ScenarioRunner::touches},
    {"key", 1, 1, "key NAME", &ScenarioRunner::key},
    {"drag", 2, 2, "drag FROM TO (slot numbers or hold)", &ScenarioRunner::drag},
    {"tap", 1, 1, "tap BUTTON_NAME", &ScenarioRunner::tap},
    {"autoplay", 1, 1, "autoplay LEVELS", &ScenarioRunner::autoplay},
    {"autoplay-challenges", 1, 1, "autoplay-challenges LEVELS",
     &ScenarioRunner::autoplayChallenges},
    {"set", 2, 2, "set KEY INTEGER", &ScenarioRunner::set, false},
    {"setstr", 1, -1, "setstr KEY TEXT", &ScenarioRunner::setString, false},
    {"dump", 0, 0, "dump", &ScenarioRunner::dump, false},
    {"prefs", 0, 0, "prefs", &ScenarioRunner::prefs, false},
    {"screenshot", 1, -1, "screenshot FILE", &ScenarioRunner::screenshot},
    {"pause", 0, 0, "pause", &ScenarioRunner::pause, false},
    {"resume", 0, 0, "resume", &ScenarioRunner::resume, false},
};

ScenarioRunner::ScenarioRunner(engine::Engine& engine, std::ostream& out, std::ostream& err)
    : engine_(engine), out_(out), err_(err), input_(engine) {}

int ScenarioRunner::runFile(const std::string& path) {
    if (path == "-") {
        return run(std::cin, "stdin");
    }
    std::ifstream in(path);
    if (!in) {
        err_ << "slotsort: cannot read the script " << path << ": " << std::strerror(errno) << "\n";
        return kFailed;
    }
    return run(in, path);
}

int ScenarioRunner::run(std::istream& script, const std::string& name) {
    // The extra byte holds the terminator that getline writes, so a line of exactly kMaxLineBytes
    // still fits. A longer one sets the fail bit without reaching the end of the input, which ends
    // the loop and is reported below it.
    std::string line(kMaxLineBytes + 1, '\0');
    std::size_t total = 0;
    int number = 0;
    errno = 0;
    while (script.getline(line.data(), static_cast<std::streamsize>(line.size()))) {
        ++number;
        // gcount includes the newline taken from the stream, so blank lines and comments count
        // towards the limit too.
        total += static_cast<std::size_t>(script.gcount());
        if (total > kMaxScriptBytes) {
            err_ << "slotsort: the script " << name << " is larger than "
                 << kMaxScriptBytes / (1024 * 1024) << " MiB; stopped at line " << number
                 << std::endl;
            return kFailed;
        }
        // The buffer is reused and keeps its full size, so the length has to come from the
        // terminator; beyond it lie remains of earlier lines.
        std::string_view text(line.data(), std::char_traits<char>::length(line.data()));
        try {
            execute(text);
        } catch (const ScriptError& e) {
            err_ << name << ":" << number << ": " << trim(text) << ": " << e.why << std::endl;
            return kFailed;
        }
        // A command may leave errno set. Clearing it here keeps that value from being reported as
        // the cause of a later read error.
        errno = 0;
    }
    // Standard input reads through C stdio, which keeps its read errors to itself.
    bool readError = script.bad() || (&script == &std::cin && std::ferror(stdin));
    // Running out of input sets eof. If it is not set and there was no read error, an overlong
    // line is what stopped getline.
    if (readError || !script.eof()) {
        // Saved before the message is written, because output can change errno itself.
        int code = errno;
        err_ << "slotsort: cannot read the script " << name << " past line " << number << ": ";
        if (!readError) {
            err_ << "line " << number + 1 << " is longer than " << kMaxLineBytes / 1024 << " KiB";
        } else {
            err_ << (code != 0 ? std::strerror(code) : "a read error");
        }
        err_ << std::endl;
        return kFailed;
    }
    engine::Log::info("Script {} ran to its end ({} lines)", name, number);
    return 0;
}

void ScenarioRunner::execute(std::string_view line) {
    std::string_view text = trim(line);
    if (text.empty() || text[0] == '#') {
        return;
    }
    // '#' ends the name as well, so "dump#note" still finds dump.
    std::string_view name = text.substr(0, text.find_first_of(" \t#"));
    const Command* cmd = nullptr;
    for (const Command& c : kCommands) {
        if (name == c.name) {
            cmd = &c;
        }
    }
    if (!cmd) {
        fail("unknown command '" + std::string(name) + "'");
    }
    // Short commands may end in a comment; texts run to the end of the line.
    if (cmd->maxArgs >= 0) {
        // The cut is made at the first '#', even inside a word: "tap a#b" taps a.
        text = trim(text.substr(0, text.find('#')));
    }
    std::string_view rest = trim(text.substr(name.size()));
    // Handlers get the line both ways: split into words, and whole in rest for texts whose inner
    // blanks matter.
    Args args = words(rest);
    int n = static_cast<int>(args.size());
    if (n < cmd->minArgs || (cmd->maxArgs >= 0 && n > cmd->maxArgs)) {
        fail(std::string("expected ") + cmd->usage);
    }
    // Refused up front, because step() does not count frames while the engine is paused and would
    // go on waiting for one that counts.
    if (cmd->runsFrames) {
        requireRunning();
    }
    (this->*cmd->run)(args, rest);
}

void ScenarioRunner::step(int frames) {
    // The header has no increment, since a frame counts only if the game was not paused when it
    // began. If one frame is spent paused, "frames 3" runs four.
    for (int i = 0; i < frames;) {
        if (engine::Application::quitRequested() || engine_.backend().quitRequested()) {
            fail("the game was closed before the script ended");
        }
        // A frame of a paused game runs nothing, so it does not count.
        bool counts = !engine_.paused();
        engine_.frame();
        i += counts ? 1 : 0;
    }
}

void ScenarioRunner::requireRunning() const {
    // Looks at the script's own pause and not at engine_.paused(). A pause from elsewhere is no
    // error here; step() waits it out.
    if (pausedByScript_) {
        fail("the game is paused; resume first");
    }
}

void ScenarioRunner::pause(const Args&, std::string_view) {
    if (pausedByScript_) {
        fail("the game is already paused");
    }
    pausedByScript_ = true;
    engine::Application::notifyPause(true);
}

void ScenarioRunner::resume(const Args&, std::string_view) {
    if (!pausedByScript_) {
        fail("the game is not paused (pause first)");
    }
    pausedByScript_ = false;
    engine::Application::notifyPause(false);
}

void ScenarioRunner::load(const Args& a, std::string_view) {
    int index = toInt(a[0], "the build index");
    if (!engine_.hasScene(index)) {
        fail("no scene has build index " + std::to_string(index));
    }
    engine_.loadScene(index);
    step();
}

void ScenarioRunner::frames(const Args& a, std::string_view) {
    step(toCount(a[0], "the frame count"));
}

void ScenarioRunner::seconds(const Args& a, std::string_view) {
    float s = toFloat(a[0], "the seconds");
    if (s < 0) {
        fail("the seconds cannot be negative");
    }
    // Unscaled, so a paused or slowed game still lets the script move on.
    double until = engine_.timeState().unscaledElapsed + s - 1e-6;
    // The microsecond taken off keeps rounding in the clock from costing a frame: for "seconds 1",
    // an elapsed 0.9999999 is already enough. "seconds 0" runs no frame.
    while (engine_.timeState().unscaledElapsed < until) {
        step();
    }
}

void ScenarioRunner::touch(const Args& a, std::string_view) {
    engine::Vec2 p{toFloat(a[1], "X"), toFloat(a[2], "Y")};
    if (a[0] == "began") {
        if (input_.fingerDown()) {
            fail("finger 0 is already down");
        }
        input_.began(p);
    } else if (a[0] == "moved" || a[0] == "ended") {
        if (!input_.fingerDown()) {
            fail("finger 0 is not down (touch began first)");
        }
        a[0] == "moved" ? input_.moved(p) : input_.ended(p);
    } else {
        fail("the phase is began, moved or ended, not '" + std::string(a[0]) + "'");
    }
    // Each touch line takes its own frame, so two moves in a row reach the game one after the
    // other.
    step();
}

void ScenarioRunner::touches(const Args& a, std::string_view) {
    int n = toCount(a[0], "the finger count");
    if (n > ScriptInput::kMaxFingers) {
        fail("at most " + std::to_string(ScriptInput::kMaxFingers) + " fingers");
    }
    input_.holdFingers(n);
    step();
}

void ScenarioRunner::key(const Args& a, std::string_view) {
    std::optional<engine::Key> k = KeyNames::parse(a[0]);
    if (!k) {
        fail("unknown key '" + std::string(a[0]) + "' (keys: " + KeyNames::known() + ")");
    }
    input_.key(*k);
    step();
}

void ScenarioRunner::drag(const Args& a, std::string_view) {
    std::string why;
    // The callback may throw: if the game is closed during the drag, fail() in step() unwinds
    // through perform() to run().
    if (!PieceDrag::perform(
            input_, a[0], a[1], [this](int n) { step(n); }, why)) {
        fail(why);
    }
}

// Bot needs a Result type with a failure text that is empty on success, a play() and a static
// summary().
template <class Bot>
void ScenarioRunner::runBot(const Args& a) {
    int n = toCount(a[0], "the level count");
    if (n == 0) {
        fail("the level count must be at least 1");
    }
    if (input_.fingerDown()) {
        fail("finger 0 is still down (touch ended first)");
    }
    Bot bot(engine_, input_, &err_);
    typename Bot::Result result = bot.play(n);
    // Printed before the failure is raised, so a run that stops early still has its summary in the
    // output.
    out_ << Bot::summary(result) << std::endl;
    if (!result.failure.empty()) {
        fail(result.failure);
    }
}

void ScenarioRunner::autoplay(const Args& a, std::string_view) {
    runBot<AutoPlayer>(a);
}

void ScenarioRunner::autoplayChallenges(const Args& a, std::string_view) {
    runBot<ChallengeAutoPlayer>(a);
}

void ScenarioRunner::tap(const Args& a, std::string_view) {
    std::string why;
    if (!ButtonTap::perform(
            engine_.module<engine::UiSystem>(), input_, a[0], [this](int n) { step(n); }, why)) {
        fail(why);
    }
}

void ScenarioRunner::set(const Args& a, std::string_view) {
    engine::PrefStore::current().setInt(a[0], toInt(a[1], "the value"));
}

void ScenarioRunner::setString(const Args& a, std::string_view rest) {
    // Taken from rest and not from the split words, so inner blanks survive: "setstr name a  b"
    // stores "a  b". With a key alone, the stored text is empty.
    engine::PrefStore::current().setString(a[0], afterFirstWord(rest));
}

void ScenarioRunner::dump(const Args&, std::string_view) {
    // endl also flushes, so a program reading the output gets the line while the script is still
    // running.
    out_ << ScenarioDump::state(engine_) << std::endl;
}

void ScenarioRunner::prefs(const Args&, std::string_view) {
    out_ << ScenarioDump::prefs(engine::PrefStore::current()) << std::endl;
}

void ScenarioRunner::screenshot(const Args&, std::string_view rest) {
    if (!screenshots_) {
        fail(
            "no renderer in this run (run without --headless; SDL_VIDEODRIVER=offscreen "
            "draws without a display)");
    }
    std::filesystem::path file{std::string(rest)};
    screenshots_->request(file);
    // The answer comes while frames run, so step until there is one, but for no more than
    // kScreenshotFrames frames.
    for (int i = 0; i < kScreenshotFrames && !screenshots_->result(); ++i) {
        step();
    }
    // Three outcomes: no value means that no answer came in time, false that the file was not
    // written, true that it was saved.
    std::optional<bool> saved = screenshots_->result();
    if (!saved) {
        fail("no frame was drawn for the screenshot");
    }
    if (!*saved) {
        fail("cannot write " + file.string());
    }
    engine::Log::info("Script screenshot saved to {}", file.string());
}

}  // namespace app
