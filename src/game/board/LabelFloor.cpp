/*
 * Makes a single pass over the finished board and enlarges its undersized labels. Each frame it
 * retries until a board with pieces and a main camera exist, then measures each label in screen
 * pixels through one projector and scales it by the ratio to the floor.
 */
#include "game/board/LabelFloor.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/WorldText.h"
#include "game/board/PyramidGenerator.h"

namespace game {

float LabelFloor::pixelsOf(const engine::WorldText& label) {
    engine::Camera* cam = engine::Camera::main();
    return cam ? pixelsOf(label, cam->projector()) : 0;
}

float LabelFloor::pixelsOf(const engine::WorldText& label, const engine::Camera::Projector& cam) {
    const engine::Transform& t = label.transform();
    // The font size is carried through the piece's own transform, so its scale and tilt count in
    // the projected height.
    engine::Vec3 up = t.transformVector(engine::Vec3(0, label.fontSize, 0));
    const engine::Vec3 at = t.position();
    engine::Vec3 a = cam.worldToScreenPoint(at);
    engine::Vec3 b = cam.worldToScreenPoint(at + up);
    return (b.xy() - a.xy()).length();
}

float LabelFloor::floorPixels() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        return kFloor;
    }
    // A 1440 by 2560 screen gives 26 * 1440 / 1080, about 34.7 pixels.
    return kFloor * std::min(cam->pixelWidth(), cam->pixelHeight()) / 1080.0f;
}

void LabelFloor::onFrame() {
    if (done_) {
        return;
    }
    PyramidGenerator* board = PyramidGenerator::instance.get();
    engine::Camera* cam = engine::Camera::main();
    if (!board || board->pencilList.empty() || !cam) {
        return;
    }
    done_ = true;
    const float floor = floorPixels();
    // Growing labels moves no camera: one projection serves every label.
    const engine::Camera::Projector projector = cam->projector();
    for (auto& piece : board->pencilList) {
        if (!piece) {
            continue;
        }
        // Children 1 and 2 are the label children that the board builder writes.
        for (int c = 1; c <= 2 && c < piece->transform().childCount(); ++c) {
            auto* label =
                piece->transform().child(c)->gameObject().getComponent<engine::WorldText>();
            if (!label || label->text().empty()) {
                continue;
            }
            float shown = pixelsOf(*label, projector);
            if (shown > 0 && shown < floor) {
                // A label at 13 pixels against a floor of 26 doubles its font and block; the test
                // above keeps zero out of this division.
                float grow = floor / shown;
                label->fontSize *= grow;
                label->size = engine::Vec2(label->size.x * grow, label->size.y * grow);
            }
        }
    }
}

}  // namespace game
