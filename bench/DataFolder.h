#pragma once
// A data folder of a benchmark's own under the system's temporary folder, with the preference
// store open in it and the log quiet below warnings; all of it goes when the benchmark ends.

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

namespace benchsupport {

struct DataFolder {
    std::filesystem::path dir;

    DataFolder() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "slotsort-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            std::abort();
        }
        dir = tmpl;
        engine::PrefStore::open(dir);
        engine::Log::logger().set_level(spdlog::level::warn);
    }
    ~DataFolder() {
        engine::PrefStore::close();
        std::filesystem::remove_all(dir);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
};

}  // namespace benchsupport
