#pragma once
// A module's settings asset, read once from the resources folder (T::PATH) under a lock and kept
// for the run. A missing asset leaves the defaults with a warning; a malformed one is a content
// error.

#include <filesystem>
#include <mutex>
#include <optional>

#include "engine/core/Log.h"
#include "engine/resources/ContentReader.h"
#include "engine/resources/Resources.h"

namespace Kestrio {

template <class T>
class KSModuleSettingsAbstract {
  public:
    static const T& LoadResources() {
        std::lock_guard<std::mutex> lock(mutex());
        std::optional<T>& s = slot();
        if (!s) {
            s.emplace();
            std::filesystem::path rel = std::filesystem::path(T::PATH).concat(".json");
            std::filesystem::path file = engine::Resources::root() / rel;
            std::error_code ec;
            if (std::filesystem::exists(file, ec)) {
                nlohmann::json doc = engine::Resources::loadJson(rel);
                s->Read(engine::ContentReader(file, doc));
            } else {
                engine::Log::warn("Settings asset {} is missing; its defaults are used",
                                  rel.string());
            }
        }
        return *s;
    }
    // Read again on next use (tests, a changed resources folder).
    static void Reset() {
        std::lock_guard<std::mutex> lock(mutex());
        slot().reset();
    }

  private:
    static std::optional<T>& slot() {
        static std::optional<T> s;
        return s;
    }
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
};

}  // namespace Kestrio
