/*
 * Feeds the engine's input object from SDL events, one event per handle call. Positions are first
 * scaled to drawable pixels with y turned upwards, so setSizes has to follow the window's size.
 * The mouse, its Shift companion and the real fingers share one pool of touch ids, and each keeps
 * its id from press to release. Presses are filtered, by the panel's claim among others, while
 * moves and releases are matched against what is recorded as held, so a release without a recorded
 * press does nothing.
 */
#include "backend/sdl/SdlInput.h"

#include <algorithm>

namespace backend {

void SdlInput::setSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    // Sizes are kept at 1 or more, because fromWindow divides by the window size and a zero would
    // spoil every position.
    windowW_ = std::max(1, windowWidth);
    windowH_ = std::max(1, windowHeight);
    drawableW_ = std::max(1, drawableWidth);
    drawableH_ = std::max(1, drawableHeight);
}

engine::Vec2 SdlInput::fromWindow(float x, float y) const {
    // With a 540 x 960 window on a 1080 x 1920 drawable both scales are 2, so a click at (100, 60)
    // from the top-left becomes (200, 1800) from the bottom-left.
    float sx = static_cast<float>(drawableW_) / static_cast<float>(windowW_);
    float sy = static_cast<float>(drawableH_) / static_cast<float>(windowH_);
    return {x * sx, static_cast<float>(drawableH_) - y * sy};
}

engine::Vec2 SdlInput::fromNormalized(float x, float y) const {
    // SDL gives finger positions as fractions of the window; clamping keeps a touch reported
    // slightly outside on the drawable's edge.
    x = std::clamp(x, 0.f, 1.f);
    y = std::clamp(y, 0.f, 1.f);
    return {x * static_cast<float>(drawableW_), (1.f - y) * static_cast<float>(drawableH_)};
}

// An id counts as taken only while its press lasts: mouseId_ and shiftId_ keep their old values
// after release, so the flags must be checked with them.
bool SdlInput::idInUse(int id) const {
    if (mouseDown_ && id == mouseId_) {
        return true;
    }
    if (shiftFinger_ && id == shiftId_) {
        return true;
    }
    return std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const Finger& f) { return f.id == id; });
}

// Falls back to the lowest id not in use. With the mouse holding 0, a first finger gets 1; if the
// mouse then lets go, the next finger gets 0. The loop ends because only finitely many ids are
// held.
int SdlInput::freeId(int preferred) const {
    if (!idInUse(preferred)) {
        return preferred;
    }
    int id = 0;
    while (idInUse(id)) {
        ++id;
    }
    return id;
}

SdlInput::Finger* SdlInput::findFinger(SDL_TouchID device, SDL_FingerID finger) {
    for (Finger& f : fingers_) {
        if (f.device == device && f.finger == finger) {
            return &f;
        }
    }
    return nullptr;
}

void SdlInput::handle(const SDL_Event& ev, engine::Input& input, bool uiConsumed) {
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touch screens also report a mouse; the touch events already carry that finger.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT ||
                uiConsumed || mouseDown_) {
                return;
            }
            mousePos_ =
                fromWindow(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
            // The id is picked before mouseDown_ is set; the other way round, the stale mouseId_
            // would count as taken and push the mouse off its own id.
            mouseId_ = freeId(kMouseFinger);
            mouseDown_ = true;
            input.touchBegan(mouseId_, mousePos_);
            if (shiftHeld_ || (SDL_GetModState() & KMOD_SHIFT)) {
                shiftId_ = freeId(kShiftFinger);
                shiftFinger_ = true;
                shiftPos_ = mousePos_;
                input.touchBegan(shiftId_, shiftPos_);
            }
            return;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) {
                return;
            }
            mousePos_ =
                fromWindow(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
            input.touchMoved(mouseId_, mousePos_);
            return;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT ||
                !mouseDown_) {
                return;
            }
            mousePos_ =
                fromWindow(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
            mouseDown_ = false;
            input.touchEnded(mouseId_, mousePos_);
            if (shiftFinger_) {
                shiftFinger_ = false;
                input.touchEnded(shiftId_, shiftPos_);
            }
            return;
        case SDL_FINGERDOWN: {
            if (uiConsumed || findFinger(ev.tfinger.touchId, ev.tfinger.fingerId)) {
                return;
            }
            Finger f{ev.tfinger.touchId, ev.tfinger.fingerId, freeId(0),
                     fromNormalized(ev.tfinger.x, ev.tfinger.y)};
            fingers_.push_back(f);
            input.touchBegan(f.id, f.pos);
            return;
        }
        case SDL_FINGERMOTION:
            if (Finger* f = findFinger(ev.tfinger.touchId, ev.tfinger.fingerId)) {
                f->pos = fromNormalized(ev.tfinger.x, ev.tfinger.y);
                input.touchMoved(f->id, f->pos);
            }
            return;
        case SDL_FINGERUP:
            if (Finger* f = findFinger(ev.tfinger.touchId, ev.tfinger.fingerId)) {
                // The id is copied out first, because erase shifts later fingers into the slot
                // that f points to. The pointer difference turns f into an index.
                int id = f->id;
                engine::Vec2 pos = fromNormalized(ev.tfinger.x, ev.tfinger.y);
                fingers_.erase(fingers_.begin() + (f - fingers_.data()));
                input.touchEnded(id, pos);
            }
            return;
        case SDL_KEYDOWN: {
            SDL_Keycode sym = ev.key.keysym.sym;
            // Shift is noted before the filters below, since it maps to no engine key and would
            // otherwise be dropped with the unknown ones.
            if (sym == SDLK_LSHIFT || sym == SDLK_RSHIFT) {
                shiftHeld_ = true;
            }
            engine::Key k = mapKey(sym);
            if (ev.key.repeat || uiConsumed || k == engine::Key::Unknown) {
                return;
            }
            if (std::find(keysHeld_.begin(), keysHeld_.end(), k) == keysHeld_.end()) {
                keysHeld_.push_back(k);
            }
            input.keyPress(k);
            return;
        }
        case SDL_KEYUP: {
            SDL_Keycode sym = ev.key.keysym.sym;
            if (sym == SDLK_LSHIFT || sym == SDLK_RSHIFT) {
                shiftHeld_ = false;
            }
            engine::Key k = mapKey(sym);
            // Key::Unknown is never put in keysHeld_, so unmapped keys end here too, as do keys
            // whose press the panel took.
            auto it = std::find(keysHeld_.begin(), keysHeld_.end(), k);
            if (it == keysHeld_.end()) {
                return;
            }
            keysHeld_.erase(it);
            input.keyRelease(k);
            return;
        }
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                releaseAll(input);
            }
            return;
        default:
            return;
    }
}

void SdlInput::releaseAll(engine::Input& input) {
    // Ended here as well as by the engine, which only knows fingers it has already sampled: a
    // press from this very frame would otherwise stay down for good.
    if (mouseDown_) {
        input.touchEnded(mouseId_, mousePos_, true);
    }
    if (shiftFinger_) {
        input.touchEnded(shiftId_, shiftPos_, true);
    }
    for (const Finger& f : fingers_) {
        input.touchEnded(f.id, f.pos, true);
    }
    input.releaseAll();
    mouseDown_ = false;
    shiftFinger_ = false;
    shiftHeld_ = false;
    fingers_.clear();
    keysHeld_.clear();
}

engine::Key SdlInput::mapKey(SDL_Keycode key) {
    using engine::Key;
    // The three ranges below are shifted by offset, so engine::Key must list A to Z and Num0 to
    // Num9 without gaps. SDLK_c, for instance, is A + 2.
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Num0) + (key - SDLK_0));
    }
    // SDL places keypad 0 after keypad 9, so the range starts at 1 and 0 is handled in the switch.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        return static_cast<Key>(static_cast<int>(Key::Num1) + (key - SDLK_KP_1));
    }
    switch (key) {
        case SDLK_KP_0:
            return Key::Num0;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // the phone's back button
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_F1:
            return Key::F1;
        case SDLK_F2:
            return Key::F2;
        case SDLK_F3:
            return Key::F3;
        case SDLK_F4:
            return Key::F4;
        case SDLK_F5:
            return Key::F5;
        case SDLK_F12:
            return Key::F12;
        default:
            return Key::Unknown;
    }
}

}  // namespace backend
