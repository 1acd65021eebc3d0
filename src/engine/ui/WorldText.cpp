/*
 * Puts a label on the UI system's list while it is enabled and takes it off again when it is
 * disabled.
 */
#include "engine/ui/WorldText.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Mat4 WorldText::matrix() const {
    return transform().localToWorld();
}

void WorldText::onEnable() {
    Engine::get().module<UiSystem>().addWorldText(this);
}

void WorldText::onDisable() {
    // Disabling can come when the engine or its UI module is gone, so neither is assumed here.
    if (Engine::exists()) {
        if (UiSystem* ui = Engine::get().findModule<UiSystem>()) {
            ui->removeWorldText(this);
        }
    }
}

}  // namespace engine
