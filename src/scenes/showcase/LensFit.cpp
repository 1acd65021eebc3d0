#include "scenes/showcase/LensFit.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "framework/camera/HorizontalLens.h"
#include "platform/vcam/VirtualCamera.h"

namespace scenes {

void LensFit::onCreate() {
    camera_ = getComponent<platform::vcam::VirtualCamera>();
}

void LensFit::onFrame() {
    if (platform::vcam::VirtualCamera* c = camera_.get()) {
        c->lens.fieldOfView =
            std::max(minVerticalFov,
                     framework::HorizontalLens::verticalFieldOfView(horizontalFov, c->lens.aspect));
    }
}

void CanvasFit::onFrame() {
    if (auto* canvas = getComponent<engine::Canvas>()) {
        const engine::Engine& e = engine::Engine::get();
        const float w = static_cast<float>(e.screenWidth());
        const float h = static_cast<float>(e.screenHeight());
        // Narrower than the reference: by the width, or the button rows would run off the sides.
        canvas->matchWidthOrHeight = w > h ? 1.0f : (w * 16.0f < h * 9.0f ? 0.0f : 0.5f);
    }
}

}  // namespace scenes
