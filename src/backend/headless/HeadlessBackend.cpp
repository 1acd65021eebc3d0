/*
 * Stores scripted input as callables and plays them into the engine's input, in queue order, at
 * the next poll.
 */
#include "backend/headless/HeadlessBackend.h"

namespace backend {

void HeadlessBackend::pollInput(engine::Input& input) {
    // Swapped out first, so an event that queues another cannot disturb this loop; the new one
    // waits for the next poll.
    delivering_.swap(pending_);
    for (auto& e : delivering_) {
        e(input);
    }
    delivering_.clear();
}

void HeadlessBackend::press(engine::Vec2 pos, int finger) {
    queue([pos, finger](engine::Input& in) { in.touchBegan(finger, pos); });
}

void HeadlessBackend::move(engine::Vec2 pos, int finger) {
    queue([pos, finger](engine::Input& in) { in.touchMoved(finger, pos); });
}

void HeadlessBackend::release(engine::Vec2 pos, int finger) {
    queue([pos, finger](engine::Input& in) { in.touchEnded(finger, pos); });
}

void HeadlessBackend::key(engine::Key k) {
    queue([k](engine::Input& in) {
        in.keyPress(k);
        in.keyRelease(k);
    });
}

}  // namespace backend
