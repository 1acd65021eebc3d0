/*
 * Places a UI pointer for a stored world position, once per frame. onCreate finds the pointer
 * child and captures the target; onFrame projects that position to the screen, picks sprite and
 * rotation by whether it lies inside the border, and leaves the move to place(). Without a main
 * camera or a pointer rect the frame changes nothing.
 */
#include "framework/helpers/Window_QuestPointer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenEdges.h"

namespace framework {

void Window_QuestPointer::onCreate() {
    if (engine::Transform* p = transform().find(kPointerChild)) {
        pointerRectTransform = p->gameObject().getComponent<engine::RectTransform>();
        pointerImage = p->gameObject().getComponent<engine::Image>();
    } else {
        engine::Log::warn("Window_QuestPointer on '{}' has no child named \"{}\"",
                          gameObject().name(), kPointerChild);
    }
    // Without a target transform, targetPosition keeps the value it already had.
    if (targetTransform) {
        targetPosition = targetTransform->position();
    }
}

void Window_QuestPointer::Show() {
    gameObject().setActive(true);
}

void Window_QuestPointer::Hide() {
    gameObject().setActive(false);
}

// A very short direction is replaced by zero, for which atan2 gives 0. Negative angles gain a full
// turn: (0, -1) gives -90, which becomes 270.
float Window_QuestPointer::GetAngleFromVectorFloat(const engine::Vec3& direction) {
    const engine::Vec3 d = direction.sqrLength() < 1e-10f ? engine::Vec3() : direction.normalized();
    float deg = std::atan2(d.y, d.x) * engine::MathUtil::kRad2Deg;
    if (deg < 0.0f) {
        deg += 360.0f;
    }
    // A tiny negative angle can round up to exactly 360.
    return deg >= 360.0f ? 0.0f : deg;
}

void Window_QuestPointer::place(const engine::Vec3& screenPoint) {
    // Inside an overlay canvas the layout is told, so the place holds from the very first frame
    // (a transform moved before the canvas's first layout would be laid back); elsewhere the
    // transform's position is the screen point.
    const engine::Canvas* canvas = pointerRectTransform->canvas();
    // The layout route needs a screen canvas above the pointer, not one on the pointer itself. If
    // setScreenPosition returns false, the transform is moved instead.
    if (canvas && !canvas->worldSpace() &&
        canvas != pointerRectTransform->getComponent<engine::Canvas>() &&
        pointerRectTransform->setScreenPosition(screenPoint.xy())) {
        return;
    }
    pointerRectTransform->transform().setPosition(screenPoint);
}

void Window_QuestPointer::onFrame() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam || !pointerRectTransform) {
        return;
    }
    engine::Transform& pointer = pointerRectTransform->transform();
    const engine::Vec3 s = cam->worldToScreenPoint(targetPosition);
    const bool onScreen = engine::ScreenEdges::inside(s.xy(), borderSize);
    if (onScreen) {
        if (pointerImage) {
            pointerImage->sprite = crossSprite;
        }
        place(s);
    } else {
        engine::Vec3 camPos = cam->transform().position();
        // The angle comes from world x and y relative to the camera: a target 5 further along both
        // axes gives 45 degrees.
        engine::Vec3 d(targetPosition.x - camPos.x, targetPosition.y - camPos.y, targetPosition.z);
        d = d.length() < 1e-5f ? engine::Vec3() : d.normalized();
        pointer.setLocalEulerAngles(engine::Vec3(0, 0, GetAngleFromVectorFloat(d)));
        if (pointerImage) {
            pointerImage->sprite = arrowSprite;
        }
        place(engine::ScreenEdges::clamp(s, borderSize));
    }
    // place() may have given the transform the projected depth, so local z is zeroed only after
    // it, keeping the pointer in its parent's plane.
    engine::Vec3 local = pointer.localPosition();
    local.z = 0.0f;
    pointer.setLocalPosition(local);
    if (onScreen) {
        // Undoes the turn left by an earlier off-screen frame, so the cross stands upright.
        pointer.setLocalEulerAngles(engine::Vec3());
    }
}

}  // namespace framework
