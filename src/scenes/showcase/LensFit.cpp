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
        // On a short screen the bands take a large share of the height: the vertical view must
        // fit into what they leave, or the station runs under them.
        float free = 1.0f;
        const engine::Canvas* canvas = screen.get();
        const float h = canvas ? canvas->size().y : 0.0f;
        if (h > 0.0f) {
            free = std::clamp(1.0f - coveredHeight / h, 0.25f, 1.0f);
        }
        // The same tangent scaling as a horizontal view over an aspect.
        using framework::HorizontalLens;
        c->lens.fieldOfView =
            std::max(HorizontalLens::verticalFieldOfView(minVerticalFov, free),
                     HorizontalLens::verticalFieldOfView(horizontalFov, c->lens.aspect));
    }
}

void CanvasFit::onFrame() {
    if (auto* canvas = getComponent<engine::Canvas>()) {
        const engine::Engine& e = engine::Engine::get();
        const float w = static_cast<float>(e.screenWidth());
        const float h = static_cast<float>(e.screenHeight());
        // The game screen's controllers come with shorter-side scaling, which on landscape makes
        // the heading and the buttons as tall as on a phone and leaves the stations no room.
        canvas->matchShorterSide = false;
        // Narrower than the reference: by the width, or the button rows would run off the sides.
        canvas->matchWidthOrHeight = w > h ? 1.0f : (w * 16.0f < h * 9.0f ? 0.0f : 0.5f);
    }
}

}  // namespace scenes
