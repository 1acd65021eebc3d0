/*
 * Holds the process-wide setup the fuzz targets share and builds one engine for each input that
 * asks for it. freshRun goes through startGame, which does its work once: it puts the data folder
 * inside the scratch folder, opens the store there and hooks up in-memory analytics. freshRun then
 * resets the store, the random seed and the quit state before it builds the engine, and destroying
 * the Run shuts that engine down and empties the analytics.
 */
#include "FuzzSupport.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/DataDir.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PrefStore.h"
#include "game/debug/DebugOptions.h"
#include "kestrio/services/KestrioSDK.h"
#include "platform/Analytics.h"
#include "platform/DebugPanel.h"
#include "platform/RecordingAnalytics.h"
#include "platform/RecordingWebOpener.h"
#include "platform/WebOpener.h"
#include "scenes/SceneCatalog.h"

namespace fuzz {
namespace fs = std::filesystem;

namespace {

fs::path makeScratch() {
    std::error_code ec;
    // run.sh names a folder it removes afterwards, since a process that stops on a finding never
    // gets to remove its own.
    const char* named = std::getenv("SLOTSORT_FUZZ_TMP");
    // A variable that is set but empty counts as unset. With the error code, a failed look at
    // /dev/shm yields false instead of throwing, and the system's temp folder is used.
    fs::path base = named && *named                    ? fs::path(named)
                    : fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm")
                                                       : fs::temp_directory_path();
    // mkdtemp overwrites the six X's in place, so the template must be a writable string, and tmpl
    // holds the real folder name afterwards.
    std::string tmpl = (base / "slotsort-fuzz-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
        std::perror("slotsort fuzz: cannot make a scratch folder");
        std::abort();
    }
    return tmpl;
}

struct Scratch {
    fs::path path = makeScratch();
    ~Scratch() {
        std::error_code ec;
        // The error code form reports a failed removal without throwing, since an exception
        // leaving this destructor would end the process.
        fs::remove_all(path, ec);
    }
};

// The game's analytics events stay in memory and are dropped after each input, so a long run
// neither fills the scratch folder with a journal nor grows.
std::shared_ptr<platform::RecordingAnalytics>& analytics() {
    // Null until startGame fills it, which is why ~Run tests it before clearing.
    static std::shared_ptr<platform::RecordingAnalytics> sink;
    return sink;
}

}  // namespace

void FuzzSupport::quiet() {
    engine::Log::configure({}, spdlog::level::off);
    engine::Log::logger().set_level(spdlog::level::off);
}

const fs::path& FuzzSupport::scratch() {
    static Scratch s;
    return s.path;
}

void FuzzSupport::write(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "slotsort fuzz: cannot write %s\n", file.c_str());
        std::abort();
    }
}

std::string FuzzSupport::read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool FuzzSupport::withScenes() {
    static const bool on = [] {
        const char* v = std::getenv("SLOTSORT_FUZZ_SCENES");
        // Only the exact text "1" turns scenes on, and the answer is kept for the whole process.
        return v && std::string_view(v) == "1";
    }();
    return on;
}

void FuzzSupport::startGame() {
    static bool started = false;
    if (started) {
        return;
    }
    started = true;
    quiet();
    fs::path data = scratch() / "data";
    fs::create_directories(data);
    engine::DataDir::set(data);
    engine::PrefStore::open(data);
    analytics() = std::make_shared<platform::RecordingAnalytics>();
    platform::Analytics::setSink(analytics());
    platform::WebOpener::install();
    platform::WebOpener::setBackend(std::make_shared<platform::RecordingWebOpener>());
}

FuzzSupport::Run::~Run() {
    if (engine) {
        engine->broadcastQuit();
    }
    // The engine was given a raw pointer to the backend, so it goes first, after the quit
    // broadcast that needs it alive.
    engine.reset();
    backend.reset();
    engine::Application::resetQuit();
    if (analytics()) {
        analytics()->clear();
    }
}

std::unique_ptr<FuzzSupport::Run> FuzzSupport::freshRun(int64_t frameCap) {
    startGame();
    // Must follow startGame, which opens the store.
    engine::PrefStore::current().clear();
    engine::Random::seed(1);
    engine::Application::resetQuit();
    auto run = std::make_unique<Run>();
    run->backend = std::make_unique<CappedBackend>(frameCap);
    run->engine = std::make_unique<engine::Engine>(run->backend.get());
    // The services the app starts before its first scene; the SDK's root lives in the engine,
    // so each engine starts it again.
    platform::Analytics::initialize();
    Kestrio::KestrioSDK::Reset();
    Kestrio::KestrioSDK::Start();
    game::DebugOptions::Current().install(run->engine->module<platform::DebugPanel>());
    if (withScenes()) {
        scenes::SceneCatalog::registerAll(*run->engine);
    }
    return run;
}

}  // namespace fuzz
