#include "scenes/SceneCatalog.h"

#include "engine/core/Engine.h"

namespace scenes {

void SceneCatalog::registerAll(engine::Engine& /*engine*/) {
    // The level scenes register here once their builders exist.
}

}  // namespace scenes
