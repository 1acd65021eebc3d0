#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {
namespace {
Input& cur() {
    return Engine::get().input();
}
int keyIndex(Key k) {
    return static_cast<int>(k);
}
}  // namespace

int Input::touchCount() {
    return cur().count();
}
const Touch& Input::touch(int index) {
    return cur().frame_.at(static_cast<size_t>(index));
}
const std::vector<Touch>& Input::touches() {
    return cur().frame_;
}
bool Input::pointerDown() {
    return cur().downFrame_;
}
bool Input::pointerHeld() {
    return cur().held_;
}
bool Input::pointerUp() {
    return cur().upFrame_;
}
Vec2 Input::pointerPosition() {
    return cur().pointerPos_;
}
bool Input::keyDown(Key k) {
    return cur().keyDownFrame_[keyIndex(k)];
}
bool Input::keyHeld(Key k) {
    return cur().keyHeldFrame_[keyIndex(k)];
}

void Input::touchBegan(int id, Vec2 pos) {
    pending_.push_back({id, pos, Pending::Began});
    if (pointerFinger_ < 0 && !pendingHeld_) {
        pointerFinger_ = id;
        pointerPress(pos);
    }
}

void Input::touchMoved(int id, Vec2 pos) {
    pending_.push_back({id, pos, Pending::Moved});
    if (id == pointerFinger_) {
        pointerMove(pos);
    }
}

void Input::touchEnded(int id, Vec2 pos, bool canceled) {
    pending_.push_back({id, pos, canceled ? Pending::Canceled : Pending::Ended});
    if (id == pointerFinger_) {
        pointerFinger_ = -1;
        pointerRelease(pos);
    }
}

void Input::pointerPress(Vec2 pos) {
    pendingPress_ = true;
    pendingHeld_ = true;
    pendingPos_ = pos;
}

void Input::pointerMove(Vec2 pos) {
    pendingPos_ = pos;
}

void Input::pointerRelease(Vec2 pos) {
    pendingRelease_ = true;
    pendingHeld_ = false;
    pendingPos_ = pos;
}

void Input::keyPress(Key k) {
    keysChanged_ = true;
    keyPendingDown_[keyIndex(k)] = true;
    keyHeld_[keyIndex(k)] = true;
}

void Input::keyRelease(Key k) {
    keysChanged_ = true;
    keyPendingUp_[keyIndex(k)] = true;
    keyHeld_[keyIndex(k)] = false;
}

void Input::releaseAll() {
    for (const Touch& t : live_) {
        touchEnded(t.id, t.position, true);
    }
    if (pendingHeld_) {
        pointerRelease(pendingPos_);
    }
    for (int i = 0; i < kKeys; ++i) {
        if (keyHeld_[i]) {
            keyRelease(static_cast<Key>(i));
        }
    }
}

void Input::sample() {
    // Most frames no finger is down and none came: nothing to carry over.
    if (live_.empty() && pending_.empty()) {
        frame_.clear();
    } else {
        sampleTouches();
    }

    // Press and release are flags, so a quick tap inside one frame is reported over two frames:
    // down first, up on the next, and a release-then-press the other way round.
    downFrame_ = false;
    upFrame_ = false;
    if (held_ && pendingRelease_) {
        upFrame_ = true;
        held_ = false;
        pendingRelease_ = false;
    } else if (pendingPress_) {
        downFrame_ = true;
        held_ = true;
        pendingPress_ = false;
    } else {
        pendingRelease_ = false;
    }
    pointerPos_ = pendingPos_;

    // Most frames no key moves: the snapshot of the last one stands.
    if (keysChanged_) {
        bool anyDown = false;
        for (int i = 0; i < kKeys; ++i) {
            keyDownFrame_[i] = keyPendingDown_[i];
            keyHeldFrame_[i] = keyHeld_[i] || keyPendingDown_[i];
            keyPendingDown_[i] = false;
            keyPendingUp_[i] = false;
            anyDown = anyDown || keyDownFrame_[i];
        }
        // A key pressed this frame is no longer "pressed this frame" on the next.
        keysChanged_ = anyDown;
    }
}

void Input::sampleTouches() {
    // Fingers that ended last frame are gone now; the rest stay put unless they move.
    std::erase_if(live_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : live_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2();
    }
    size_t consumed = 0;
    for (; consumed < pending_.size(); ++consumed) {
        const Pending& p = pending_[consumed];
        auto it =
            std::find_if(live_.begin(), live_.end(), [&](const Touch& t) { return t.id == p.id; });
        if (p.kind == Pending::Began) {
            if (it == live_.end()) {
                live_.push_back(Touch{p.id, p.pos, Vec2(), TouchPhase::Began});
            }
            continue;
        }
        if (it == live_.end()) {
            continue;  // a finger we never saw begin
        }
        if (p.kind == Pending::Moved) {
            it->deltaPosition = it->deltaPosition + (p.pos - it->position);
            it->position = p.pos;
            if (it->phase != TouchPhase::Began) {
                it->phase = TouchPhase::Moved;
            }
            continue;
        }
        // A finger that began this very frame keeps its end for the next frame, so that no
        // component misses either phase of a quick tap.
        if (it->phase == TouchPhase::Began) {
            break;
        }
        it->deltaPosition = it->deltaPosition + (p.pos - it->position);
        it->position = p.pos;
        it->phase = p.kind == Pending::Canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(consumed));
    frame_ = live_;
}

void Input::dropKeys() {
    keysChanged_ = true;
    keyDownFrame_.fill(false);
    keyHeldFrame_.fill(false);
}

}  // namespace engine
