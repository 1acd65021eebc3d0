/*
 * Turns the command line into an AppOptions value, or into a message and the exit status to stop
 * with. CLI11 splits the arguments and stores them mostly as text in local strings; the code after
 * cli.parse checks those strings, copies them into the options and then rejects combinations that
 * contradict each other. The first mistake found ends the parse with one line on err, so a single
 * run reports one problem. The helpers in the unnamed namespace read numbers strictly and keep
 * messages to one line.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <filesystem>
#include <limits>
#include <ostream>

#include "backend/sdl/SdlBackendOptions.h"

namespace app {
namespace {

// A whole decimal number and nothing else, within long long.
bool readWhole(std::string_view text, long long& value) {
    if (text.empty()) {
        return false;
    }
    // from_chars takes a leading minus but no plus sign, blanks or locale grouping, and it reports
    // overflow through ec. It stops at the first character that is not a digit, so the end pointer
    // must also be checked: "12x" parses as 12 but leaves "x" behind and is refused.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// What the user typed, shortened so a message stays one readable line.
std::string quoted(std::string_view text) {
    // The limit counts characters of the input; the dots and quote marks come on top, so a
    // 30-character value shows its first 24 followed by "...".
    constexpr size_t kMax = 24;
    std::string shown(text.substr(0, kMax));
    for (char& c : shown) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return "'" + shown + (text.size() > kMax ? "...'" : "'");
}

// option's value as a whole number in [min, max]; false with the reason in error.
template <class Int>
bool parseWhole(const char* option, std::string_view text, long long min, long long max, Int& value,
                std::string& error) {
    // The range is tested on the long long, before the cast to Int, so an oversized number is
    // refused rather than wrapped into a valid-looking one. On failure value keeps what it held.
    long long v = 0;
    if (!readWhole(text, v) || v < min || v > max) {
        error = std::string(option) + " wants a whole number from " + std::to_string(min) + " to " +
                std::to_string(max) + "; got " + quoted(text);
        return false;
    }
    value = static_cast<Int>(v);
    return true;
}

// CLI11's message on one line, with the pointer to --help on the same line.
std::string oneLine(const std::string& what) {
    std::string line;
    // A run of line breaks becomes a single blank, and breaks at the start add nothing: "a\r\nb"
    // gives "a b".
    for (char c : what) {
        if (c == '\n' || c == '\r') {
            if (!line.empty() && line.back() != ' ') {
                line += ' ';
            }
        } else {
            line += c;
        }
    }
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line + " (--help lists the options)";
}

}  // namespace

bool CommandLine::parseSize(std::string_view text, int& width, int& height, std::string& error) {
    constexpr int kMin = backend::SdlBackendOptions::kMinSize;
    constexpr int kMax = backend::SdlBackendOptions::kMaxSize;
    // Splits at the first x, so "540x960x2" fails because "960x2" is not a whole number, and
    // "x960" fails on its empty width.
    size_t x = text.find_first_of("xX");
    long long w = 0, h = 0;
    // The npos test has to come first. Without a separator both substr calls would yield the whole
    // text, and "540" would pass as 540x540.
    if (x == std::string_view::npos || !readWhole(text.substr(0, x), w) ||
        !readWhole(text.substr(x + 1), h)) {
        error = "--size wants WIDTHxHEIGHT in pixels, such as 540x960; got " + quoted(text);
        return false;
    }
    if (w < kMin || w > kMax || h < kMin || h > kMax) {
        error = "--size " + quoted(text) + ": each side must be between " + std::to_string(kMin) +
                " and " + std::to_string(kMax) + " pixels";
        return false;
    }
    // Written only after both sides have passed, so a failed call leaves the caller's width and
    // height as they were.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

CommandLine::Result CommandLine::parse(int argc, const char* const* argv, std::ostream& out,
                                       std::ostream& err) {
    // Starts from the defaults in AppOptions; an option that is not typed leaves its field alone.
    AppOptions o;
    CLI::App cli{"Slot Sort: a 3D sorting puzzle"};
    // CLI11 keeps references to these strings, so they must outlive cli.parse. Numbers are bound
    // as text too, so that parseWhole can state the accepted range and quote what was typed.
    std::string dataDir, size, screenshot, remoteConfig, script, content, seed, frames, autoplay,
        scene;
    std::string challenges, gl, renderThread;
    CLI::Option* dataDirOpt = cli.add_option(
        "--data-dir", dataDir, "Folder for preferences, logs and the analytics journal");
    CLI::Option* contentOpt = cli.add_option(
        "--content", content,
        "Folder of the game's content (default: the one installed with the program)");
    // The Option pointer is kept because it later tells whether the option was given at all, which
    // the bound string alone cannot show. type_name is there for the help text, which would
    // otherwise describe the bound string type.
    CLI::Option* seedOpt =
        cli.add_option("--seed", seed, "Seed of the shared random generator, for exact replays")
            ->type_name("UINT");
    cli.add_flag("--headless", o.headless, "Run without a window");
    CLI::Option* framesOpt =
        cli.add_option("--frames", frames,
                       "Stop after this many frames (0: until closed; headless: " +
                           std::to_string(AppOptions::kDefaultHeadlessFrames) + ")")
            ->type_name("INT");
    cli.add_option("--size", size, "Window size WIDTHxHEIGHT in pixels (default 540x960)");
    cli.add_option("--screenshot", screenshot,
                   "Save the last frame as a PNG and stop (after --frames, default " +
                       std::to_string(AppOptions::kDefaultScreenshotFrames) + ")");
    cli.add_flag("--gallery", o.gallery, "Show every piece and slot model");
    cli.add_option("--remote-config", remoteConfig, "JSON file of remote configuration values");
    cli.add_flag("--offline", o.offline, "Run without the network services");
    std::string adProfile;
    cli.add_option("--ad-profile", adProfile,
                   "JSON profile of the simulated ad networks (fill rates, latencies, times; "
                   "see docs/ads.md)");
    CLI::Option* scriptOpt = cli.add_option(
        "--script", script,
        "Run a scenario script (- for standard input) and stop; see docs/scripting.md");
    CLI::Option* autoplayOpt =
        cli.add_option("--autoplay", autoplay,
                       "Let the bot play this many normal levels from the stored progress, then "
                       "print a JSON summary and stop")
            ->type_name("INT");
    CLI::Option* sceneOpt =
        cli.add_option("--scene", scene,
                       "Start at this scene build index instead of the splash (for testers and "
                       "scripts: 1 main menu, 2 normal level, 3 challenge level, 4 the gameplay "
                       "kit's showcase)")
            ->type_name("INT");
    // excludes makes CLI11 raise a parse error when both bot options are given, so the checks
    // further down can count on at most one of them.
    CLI::Option* challengesOpt =
        cli.add_option("--autoplay-challenges", challenges,
                       "Let the bot buy and play this many challenge levels from the menu's map, "
                       "then print a JSON summary and stop")
            ->type_name("INT")
            ->excludes(autoplayOpt);
    CLI::Option* glOpt =
        cli.add_option("--gl", gl,
                       "OpenGL the window draws with: core (desktop OpenGL 3.3, the default) or "
                       "es (OpenGL ES 3.0, as on phones)")
            ->type_name("es|core");
    CLI::Option* renderThreadOpt =
        cli.add_option("--render-thread", renderThread,
                       "on (the default): the window's GL calls run on a thread of their own, "
                       "so the game's next frame runs while this one is drawn; off: on the "
                       "game's thread, for a driver that will not share its context")
            ->type_name("on|off");

    // CLI11 reports a help request by throwing, and its help exceptions derive from ParseError.
    // They must be caught before it, or --help would end as a usage error.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << cli.help();
        return {std::nullopt, 0};
    } catch (const CLI::CallForAllHelp&) {
        out << cli.help("", CLI::AppFormatMode::All);
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& e) {
        err << "slotsort: " << oneLine(e.what()) << "\n";
        return {std::nullopt, kUsageError};
    }

    constexpr long long kMaxInt = std::numeric_limits<int>::max();
    std::string why;
    // The && skips options that were not given, so emplace runs only for a typed --seed or --scene
    // and their optionals otherwise stay empty. The || stops at the first bad value, which is the
    // one why describes. Zero is accepted for --frames, while the bot needs at least one level.
    if ((*seedOpt && !parseWhole("--seed", seed, 0, std::numeric_limits<uint32_t>::max(),
                                 o.seed.emplace(), why)) ||
        (*framesOpt && !parseWhole("--frames", frames, 0, kMaxInt, o.frames, why)) ||
        (*autoplayOpt && !parseWhole("--autoplay", autoplay, 1, kMaxInt, o.autoplay, why)) ||
        (*sceneOpt && !parseWhole("--scene", scene, 0, kMaxInt, o.scene.emplace(), why)) ||
        (*challengesOpt &&
         !parseWhole("--autoplay-challenges", challenges, 1, kMaxInt, o.autoplayChallenges, why))) {
        err << "slotsort: " << why << "\n";
        return {std::nullopt, kUsageError};
    }
    // An empty folder name has to be caught while the Option still shows it was typed: further
    // down an empty dataDir means the option is absent, and --data-dir '' would quietly use the
    // default.
    for (auto [option, value] : {std::pair{"--data-dir", dataDirOpt}, {"--content", contentOpt}}) {
        if (*value && value->as<std::string>().empty()) {
            err << "slotsort: " << option << " wants a folder; got ''\n";
            return {std::nullopt, kUsageError};
        }
    }
    if (*contentOpt) {
        o.content = content;
    }
    if (!size.empty()) {
        if (!parseSize(size, o.width, o.height, why)) {
            err << "slotsort: " << why << "\n";
            return {std::nullopt, kUsageError};
        }
        // Needed because the numbers cannot tell a typed 540x960 from the default of the same
        // size.
        o.sizeGiven = true;
    }
    if (*glOpt) {
        std::optional<backend::GlProfile> profile = backend::parseGlProfile(gl);
        if (!profile) {
            err << "slotsort: --gl wants es or core; got " << quoted(std::string_view(gl)) << "\n";
            return {std::nullopt, kUsageError};
        }
        o.gl = *profile;
    }
    if (*renderThreadOpt) {
        if (renderThread != "on" && renderThread != "off") {
            err << "slotsort: --render-thread wants on or off; got "
                << quoted(std::string_view(renderThread)) << "\n";
            return {std::nullopt, kUsageError};
        }
        // Only "on" and "off" get this far, so one comparison settles the value.
        o.renderThread = renderThread == "on";
    }
    if (!dataDir.empty()) {
        o.dataDir = dataDir;
    }
    if (!screenshot.empty()) {
        o.screenshot = screenshot;
    }
    if (!remoteConfig.empty()) {
        o.remoteConfig = remoteConfig;
    }
    if (!adProfile.empty()) {
        o.adProfile = adProfile;
    }
    if (*scriptOpt) {
        // The error_code overloads return false instead of throwing, so a path that cannot be
        // examined ends in the message below. A lone "-" means standard input and skips the file
        // tests.
        std::error_code ec;
        // Pipes and process substitutions are fine; only missing paths and folders are not.
        bool readable = script == "-" || (std::filesystem::exists(script, ec) &&
                                          !std::filesystem::is_directory(script, ec));
        if (!readable) {
            err << "slotsort: --script " << script << ": no such file\n";
            return {std::nullopt, kUsageError};
        }
        // A script decides when to stop and takes its own pictures.
        if (o.frames > 0 || o.screenshot) {
            err << "slotsort: --script runs until its last line; use its frames and screenshot "
                   "commands instead of --frames and --screenshot\n";
            return {std::nullopt, kUsageError};
        }
        o.script = script;
    }
    // The conflict tests look at values, so --frames 0, which asks for no limit, is accepted
    // alongside the bot.
    if (o.bot() && (o.script || o.frames > 0 || o.screenshot || o.gallery || o.scene)) {
        // Since the two bot options exclude each other, testing one is enough to name the option
        // the user typed.
        err << "slotsort: " << (*autoplayOpt ? "--autoplay" : "--autoplay-challenges")
            << " plays until its last level; it does not go with --script, "
               "--frames, --screenshot, --gallery or --scene\n";
        return {std::nullopt, kUsageError};
    }
    if (o.scene && o.gallery) {
        err << "slotsort: --scene and --gallery each choose the scene to show; give one\n";
        return {std::nullopt, kUsageError};
    }
    return {std::move(o), 0};
}

}  // namespace app
