#include "app/App.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <optional>
#include <string>

#include "backend/headless/HeadlessBackend.h"
#include "engine/core/DataDir.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace app {

int App::main(int argc, char** argv) {
    CLI::App cli{"Slot Sort: a 3D sorting puzzle"};
    std::string dataDir;
    std::optional<uint32_t> seed;
    bool headless = false;
    int frames = 0;
    cli.add_option("--data-dir", dataDir, "Folder for preferences, logs and the analytics journal");
    cli.add_option("--seed", seed, "Seed of the shared random generator, for exact replays");
    cli.add_flag("--headless", headless, "Run without a window");
    cli.add_option("--frames", frames, "Stop after this many frames (0: run until quit)")
        ->check(CLI::NonNegativeNumber);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }

    engine::DataDir::set(engine::DataDir::resolve(
        dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(dataDir)));
    engine::Log::configure(engine::DataDir::get() / engine::Log::kFileName);
    if (seed) {
        engine::Random::seed(*seed);
    }

    std::puts("Slot Sort: the game itself is not built yet; only the engine runs for now.");
    backend::HeadlessBackend hb;
    engine::Engine engine(&hb);
    engine.runFrames(frames > 0 ? frames : 1);
    return 0;
}

}  // namespace app
