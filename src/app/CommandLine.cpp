#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <filesystem>
#include <ostream>

#include "backend/sdl/SdlBackend.h"

namespace app {
namespace {

bool parseSide(std::string_view text, int& value) {
    if (text.empty()) {
        return false;
    }
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool CommandLine::parseSize(std::string_view text, int& width, int& height, std::string& error) {
    constexpr int kMin = backend::SdlBackend::kMinSize;
    constexpr int kMax = backend::SdlBackend::kMaxSize;
    size_t x = text.find_first_of("xX");
    int w = 0, h = 0;
    if (x == std::string_view::npos || !parseSide(text.substr(0, x), w) ||
        !parseSide(text.substr(x + 1), h)) {
        error =
            "--size wants WIDTHxHEIGHT in pixels, such as 540x960; got '" + std::string(text) + "'";
        return false;
    }
    if (w < kMin || w > kMax || h < kMin || h > kMax) {
        error = "--size " + std::string(text) + ": each side must be between " +
                std::to_string(kMin) + " and " + std::to_string(kMax) + " pixels";
        return false;
    }
    width = w;
    height = h;
    return true;
}

CommandLine::Result CommandLine::parse(int argc, const char* const* argv, std::ostream& out,
                                       std::ostream& err) {
    AppOptions o;
    CLI::App cli{"Slot Sort: a 3D sorting puzzle"};
    std::string dataDir, size, screenshot, remoteConfig, script;
    uint32_t seed = 0;
    cli.add_option("--data-dir", dataDir, "Folder for preferences, logs and the analytics journal");
    CLI::Option* seedOpt =
        cli.add_option("--seed", seed, "Seed of the shared random generator, for exact replays");
    cli.add_flag("--headless", o.headless, "Run without a window");
    cli.add_option("--frames", o.frames,
                   "Stop after this many frames (0: until closed; headless: " +
                       std::to_string(AppOptions::kDefaultHeadlessFrames) + ")")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--size", size, "Window size WIDTHxHEIGHT in pixels (default 540x960)");
    cli.add_option("--screenshot", screenshot,
                   "Save the last frame as a PNG and stop (after --frames, default " +
                       std::to_string(AppOptions::kDefaultScreenshotFrames) + ")");
    cli.add_flag("--gallery", o.gallery, "Show every piece and slot model");
    cli.add_option("--remote-config", remoteConfig, "JSON file of remote configuration values");
    cli.add_flag("--offline", o.offline, "Run without the network services");
    CLI::Option* scriptOpt = cli.add_option(
        "--script", script,
        "Run a scenario script (- for standard input) and stop; see docs/scripting.md");
    CLI::Option* autoplayOpt =
        cli.add_option("--autoplay", o.autoplay,
                       "Let the bot play this many normal levels from the stored progress, then "
                       "print a JSON summary and stop")
            ->check(CLI::PositiveNumber);

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << cli.help();
        return {std::nullopt, 0};
    } catch (const CLI::CallForAllHelp&) {
        out << cli.help("", CLI::AppFormatMode::All);
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& e) {
        err << "slotsort: " << e.what() << "\n"
            << "Run with --help for the options.\n";
        return {std::nullopt, kUsageError};
    }

    if (!size.empty()) {
        std::string why;
        if (!parseSize(size, o.width, o.height, why)) {
            err << "slotsort: " << why << "\n";
            return {std::nullopt, kUsageError};
        }
        o.sizeGiven = true;
    }
    if (!dataDir.empty()) {
        o.dataDir = dataDir;
    }
    if (*seedOpt) {
        o.seed = seed;
    }
    if (!screenshot.empty()) {
        o.screenshot = screenshot;
    }
    if (!remoteConfig.empty()) {
        o.remoteConfig = remoteConfig;
    }
    if (*scriptOpt) {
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
    if (*autoplayOpt && (o.script || o.frames > 0 || o.screenshot || o.gallery)) {
        err << "slotsort: --autoplay plays until its last level; it does not go with --script, "
               "--frames, --screenshot or --gallery\n";
        return {std::nullopt, kUsageError};
    }
    return {std::move(o), 0};
}

}  // namespace app
