/*
 * Plays one drag through the scripted finger. The slots and both points are checked before the
 * first touch, so a refusal there runs no frames. Then come the press, the slide and the lift,
 * each followed by frames through the caller's step. Whether the piece was picked up is read one
 * frame after the press.
 */
#include "app/PieceDrag.h"

#include <cmath>

#include "app/BoardTargets.h"
#include "app/ScriptInput.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "game/board/PenSlot.h"
#include "game/interaction/Draggable.h"

namespace app {
namespace {

engine::Vec2 between(engine::Vec2 a, engine::Vec2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

std::string point(engine::Vec2 p) {
    return "(" + std::to_string(static_cast<int>(std::lround(p.x))) + ", " +
           std::to_string(static_cast<int>(std::lround(p.y))) + ")";
}

}  // namespace

bool PieceDrag::perform(ScriptInput& input, std::string_view fromRef, std::string_view toRef,
                        const std::function<void(int)>& step, std::string& why) {
    if (input.fingerDown()) {
        why = "finger 0 is still down (touch ended first)";
        return false;
    }
    BoardTargets::Slot from, to;
    engine::Vec2 start, end;
    if (!BoardTargets::find(fromRef, from, why) || !BoardTargets::find(toRef, to, why) ||
        !BoardTargets::piecePoint(from, start, why)) {
        return false;
    }
    if (!to.slot->isEmpty) {
        why = to.label + " is occupied";
        return false;
    }
    if (!BoardTargets::dropPoint(to, end, why)) {
        return false;
    }
    engine::Ref<game::Draggable> piece = from.slot->innerDraggable;
    engine::Log::info("Drag from {} {} to {} {}", from.label, point(start), to.label, point(end));

    input.began(start);
    step(1);
    if (!piece || !piece->dragging) {
        // Let go, so a failed pick-up does not leave the finger down for what comes next.
        input.ended(start);
        step(1);
        why = "the piece in " + from.label + " did not pick up at " + point(start);
        return false;
    }
    // Starts at 1 so that the first move already leaves the start: with 8 steps t is 0.125, then
    // 0.25, and 1 at the end.
    for (int i = 1; i <= kSteps; ++i) {
        input.moved(between(start, end, static_cast<float>(i) / kSteps));
        step(1);
    }
    input.ended(end);
    // One frame for the lift and 2 to settle; with the press and 8 steps that makes kFrames, 12.
    step(1 + kSettleFrames);
    return true;
}

}  // namespace app
