#pragma once
// Base of the studio's settings assets: one cached instance per asset type, loaded from the
// resources folder on first use. T names its asset type with `static constexpr const char*
// kAssetType` and reads itself from JSON with `void read(const engine::ContentReader&)`.

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/ContentReader.h"
#include "engine/resources/Resources.h"

namespace framework {

template <class T>
class SingletonScriptableObject {
  public:
    static constexpr const char* kNoneFound =
        "Could not find any singleton scriptable object instances in the resources.";
    static constexpr const char* kSeveralFound =
        "Multiple instances of the singleton scriptable object found in the resources.";

    static T& Instance() {
        if (cached()) {
            return *cached();
        }
        std::vector<engine::Asset> assets = engine::Resources::loadAll(T::kAssetType);
        if (assets.empty()) {
            // Without its settings the game cannot start: stop with the content status.
            throw engine::ContentError(engine::Resources::root(), "", kNoneFound);
        }
        if (assets.size() > 1) {
            engine::Log::warn("{}", kSeveralFound);
        }
        auto made = std::make_unique<T>();
        try {
            made->read(engine::ContentReader(assets.front().file, assets.front().json));
        } catch (const nlohmann::json::exception& e) {
            // A reader that looks into the JSON itself may meet the library's own errors; they
            // are the asset's fault all the same.
            throw engine::ContentError(assets.front().file, "", e.what());
        }
        cached() = std::move(made);
        return *cached();
    }

    // Forgets the cached asset, so the next Instance() reads the resources again (tests, and
    // runs that switch the resources root).
    static void Reset() { cached().reset(); }

  private:
    static std::unique_ptr<T>& cached() {
        static std::unique_ptr<T> instance;
        return instance;
    }
};

}  // namespace framework
