/*
 * Turns a press into player movement. Each frame casts a camera ray onto a plane set up on the
 * first frame; a press stores the hit point and the player's position, and holding moves the
 * player by the difference between the current hit and the stored one. Frames are skipped while
 * the press belongs to the UI or once the level has ended.
 */
#include "framework/movement/Dragger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "framework/kit/KitPointer.h"
#include "framework/kit/LevelPlay.h"
#include "platform/Haptics.h"

namespace framework {

using engine::Input;
using engine::Vec3;

void Dragger::onFirstFrame() {
    // The plane faces the camera through the player's height; with a normal along z that is the
    // world plane z = 0 whatever the height.
    float height = 0.0f;
    if (engine::GameObject* p = LevelPlay::levelPlayer()) {
        height = p->transform().position().y;
    }
    plane = engine::Plane(Vec3(0, 0, 1), Vec3(0, height, 0));
}

void Dragger::onFrame() {
    if (KitPointer::onControl() || LevelPlay::ended()) {
        return;
    }
    const engine::Ray ray = fixedCameraForRaycast->screenPointToRay(Input::pointerPosition());
    float enter = 0.0f;
    plane.raycast(ray, enter);
    distance = enter;
    if (!(distance > 0.0f)) {
        return;
    }
    const Vec3 point = ray.getPoint(distance);
    engine::GameObject* player = LevelPlay::levelPlayer();
    if (Input::pointerDown()) {
        LevelPlay::startIfWaiting();
        firstTouchPos = point;
        if (player) {
            firstPlayerPos = player->transform().position();
        }
        platform::Haptics::play(platform::HapticPattern::Selection);
    }
    if (Input::pointerHeld() && player) {
        Vec3 d = point - firstTouchPos;
        if (engine::length(d) > maxDragDistance) {
            // Shortens the drag but keeps its direction: at a limit of 1.2, an offset of (3, 4, 0)
            // has length 5 and becomes (0.72, 0.96, 0).
            d = d.normalized() * maxDragDistance;
        }
        // Set from the position at the press, not added to the current one, so the offset does not
        // build up over frames.
        player->transform().setPosition(firstPlayerPos + d);
    }
    if (Input::pointerUp()) {
        platform::Haptics::play(platform::HapticPattern::LightImpact);
    }
}

}  // namespace framework
