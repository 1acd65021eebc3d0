/*
 * Advances an offset kept in the component and writes it to the material every frame, having taken
 * the starting value from the material on the first one.
 */
#include "framework/helpers/UvScroller.h"

#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

namespace framework {

// Looked up again on each call rather than stored, because the pointer leads into the renderer's
// materials vector and would dangle if that reallocated.
engine::Material* UvScroller::targetMaterial() const {
    if (!targetRenderer || materialIndex < 0 ||
        static_cast<size_t>(materialIndex) >= targetRenderer->materials.size()) {
        return nullptr;
    }
    return &targetRenderer->materials[static_cast<size_t>(materialIndex)];
}

void UvScroller::onFirstFrame() {
    if (engine::Material* m = targetMaterial()) {
        offset = initOffset = m->textureOffset;
    }
    started_ = true;
}

void UvScroller::onFrame() {
    engine::Material* m = targetMaterial();
    if (!m) {
        return;
    }
    const float dt = engine::Time::delta();
    offset.x += speedX * dt;
    offset.y += speedY * dt;
    m->textureOffset = offset;
}

void UvScroller::onDisable() {
    // Before the first frame nothing was read, so there is nothing to put back.
    if (!started_) {
        return;
    }
    if (engine::Material* m = targetMaterial()) {
        m->textureOffset = initOffset;
    }
}

}  // namespace framework
