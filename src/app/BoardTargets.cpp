/*
 * Turns a slot reference from text into a board slot, and that slot into a screen point where a
 * finger can act. Callers go through find() first: piecePoint() and dropPoint() follow the slot
 * pointer it fills in without checking it. Both hand a world position to project(), which accepts
 * it only when the main camera can show it. A refusal comes back as false with a readable reason
 * in why.
 */
#include "app/BoardTargets.h"

#include <charconv>

#include <fmt/core.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/board/PenSlot.h"
#include "game/board/PyramidGenerator.h"
#include "game/interaction/Draggable.h"

namespace app {
namespace {

// The screen point of a world point, when the main camera sees it.
bool project(const engine::Vec3& world, const std::string& what, engine::Vec2& out,
             std::string& why) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        why = "there is no main camera";
        return false;
    }
    engine::Vec3 p = cam->worldToScreenPoint(world);
    // A point behind the camera can still project to plausible x and y, so depth is tested before
    // the screen bounds.
    if (p.z <= 0) {
        why = what + " is behind the camera";
        return false;
    }
    engine::Engine& e = engine::Engine::get();
    // The far edges are exclusive: on a screen 1080 wide, x 1079.5 passes and 1080 is refused.
    if (p.x < 0 || p.y < 0 || p.x >= static_cast<float>(e.screenWidth()) ||
        p.y >= static_cast<float>(e.screenHeight())) {
        why = fmt::format("{} is off screen (at {}, {})", what, p.x, p.y);
        return false;
    }
    out = p.xy();
    return true;
}

}  // namespace

// The label may already be set when this returns false, so only a true result makes the Slot
// usable.
bool BoardTargets::find(std::string_view ref, Slot& out, std::string& why) {
    game::PyramidGenerator* gen = game::PyramidGenerator::instance.get();
    if (!gen) {
        why = "there is no board";
        return false;
    }
    if (ref == "hold") {
        out.label = "the holding slot";
        out.slot =
            gen->emptyArea ? gen->emptyArea->gameObject().getComponent<game::PenSlot>() : nullptr;
        if (!out.slot) {
            why = "the board has no holding slot";
            return false;
        }
        return true;
    }
    size_t index = 0;
    auto [end, ec] = std::from_chars(ref.data(), ref.data() + ref.size(), index);
    // Both tests are needed: "3a" parses as 3 without an error but stops before the "a", and a
    // sign such as in "-1" is an error for an unsigned index.
    if (ec != std::errc() || end != ref.data() + ref.size()) {
        why = "'" + std::string(ref) + "' is neither a slot number nor 'hold'";
        return false;
    }
    out.label = "slot " + std::to_string(index);
    size_t count = gen->pyramidCubeList.size();
    if (index >= count) {
        why = "there is no " + out.label + " (the board has " + std::to_string(count) + " slots)";
        return false;
    }
    const auto& obj = gen->pyramidCubeList[index];
    out.slot = obj ? obj->getComponent<game::PenSlot>() : nullptr;
    if (!out.slot) {
        why = out.label + " is gone";
        return false;
    }
    return true;
}

bool BoardTargets::piecePoint(const Slot& s, engine::Vec2& out, std::string& why) {
    if (s.slot->isEmpty || !s.slot->innerDraggable) {
        why = s.label + " is empty";
        return false;
    }
    return project(s.slot->innerDraggable->transform().position(), "the piece in " + s.label, out,
                   why);
}

bool BoardTargets::dropPoint(const Slot& s, engine::Vec2& out, std::string& why) {
    const engine::Transform& t = s.slot->transform();
    engine::BoxCollider* box = s.slot->box();
    // The box centre is local to the slot, so it needs the slot's transform to become a world
    // point.
    engine::Vec3 centre = box ? t.transformPoint(box->center) : t.position();
    return project(centre, s.label, out, why);
}

}  // namespace app
