#pragma once
// What every fuzz target shares: a quiet log, a private scratch folder for the process (on a
// memory file system when there is one, so per-input files cost no disk), and a headless engine
// that stops after a bounded number of frames so no input can keep a target busy for long.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"

namespace fuzz {

class FuzzSupport {
  public:
    // Logs nothing: a million inputs of warnings would only slow the run down.
    static void quiet();

    // A folder of this process's own, made on first use and removed at exit.
    static const std::filesystem::path& scratch();

    // Replaces file with the bytes given.
    static void write(const std::filesystem::path& file, std::string_view bytes);
    static std::string read(const std::filesystem::path& file);
    static std::string_view text(const uint8_t* data, size_t size) {
        return {reinterpret_cast<const char*>(data), size};
    }

    // A headless backend that reports the window closed after frameCap drawn frames: the
    // script runner and the bot then stop the way they stop for a person closing the game.
    class CappedBackend : public backend::HeadlessBackend {
      public:
        explicit CappedBackend(int64_t frameCap) : frameCap_(frameCap) {}
        bool quitRequested() const override { return framesDrawn() >= frameCap_; }

      private:
        int64_t frameCap_;
    };

    // What the app sets up before its engine: the data folder and store in scratch(), analytics
    // kept in memory, pages recorded instead of opened. Once per process.
    static void startGame();
    // Whether the game's level scenes are registered (SLOTSORT_FUZZ_SCENES=1). Loading one costs
    // tens of milliseconds under the sanitizers, so by default a target runs without them, fast
    // enough for millions of inputs, and a scene run is a separate, slower one.
    static bool withScenes();

    // A fresh engine over a capped backend, started as the app starts it for a script (services,
    // debug options, the scenes when withScenes(), none loaded), with the store emptied and the
    // shared random generator seeded, so each input runs from the same state.
    struct Run {
        std::unique_ptr<CappedBackend> backend;
        std::unique_ptr<engine::Engine> engine;
        ~Run();
    };
    static std::unique_ptr<Run> freshRun(int64_t frameCap);
};

}  // namespace fuzz
