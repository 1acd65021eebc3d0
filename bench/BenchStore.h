#pragma once
// A preference store of the benchmark's own in a fresh temporary folder, with the log kept to
// warnings; both go when it does. Declare it before the engine, so it outlives it.

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

namespace benchsupport {

struct BenchStore {
    std::filesystem::path dir;

    BenchStore() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "slotsort-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            std::abort();
        }
        dir = tmpl;
        engine::PrefStore::open(dir);
        engine::Log::logger().set_level(spdlog::level::warn);
    }
    ~BenchStore() {
        engine::PrefStore::close();
        std::filesystem::remove_all(dir);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;
};

}  // namespace benchsupport
