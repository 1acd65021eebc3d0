/*
 * Keeps the first KSMain component as the root, destroys the object of a later one, and collects
 * registered modules and their results. The list holds plain pointers and owns nothing, so a
 * module must stay alive while Modules() is used.
 */
#include "kestrio/core/KSMain.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Kestrio {

void KSMain::onCreate() {
    auto& self = known();
    if (self && self.get() != this) {
        engine::Engine::get().destroy(&gameObject());
        return;
    }
    self = this;
    if (!transform().parent()) {
        engine::Engine::get().keepAcrossLoads(&gameObject());
    }
}

void KSMain::RegisterModule(IKSModule* module) {
    // Registering the same module twice leaves one entry.
    if (std::find(modules_.begin(), modules_.end(), module) == modules_.end()) {
        modules_.push_back(module);
    }
}

void KSMain::ModuleInitialized(IKSModule* module, bool success) {
    ++reported_;
    engine::Log::info("[KSMain] {} {}", module->ModuleName(),
                      success ? "is ready." : "failed to initialize.");
}

}  // namespace Kestrio
