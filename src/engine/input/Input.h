#pragma once
// What the player did this frame: touches, the primary pointer and keys. A backend feeds raw
// events between frames; the engine samples them once per frame so every component of a frame
// sees the same picture.

#include <array>
#include <vector>

#include "engine/input/Key.h"
#include "engine/input/Touch.h"
#include "engine/math/Vec2.h"

namespace engine {

class Input {
  public:
    // --- what components read ---
    static int touchCount();
    static const Touch& touch(int index);
    static const std::vector<Touch>& touches();
    static bool pointerDown();  // pressed this frame
    static bool pointerHeld();
    static bool pointerUp();  // released this frame
    static Vec2 pointerPosition();
    static bool keyDown(Key k);  // pressed this frame
    static bool keyHeld(Key k);

    // --- what backends feed (positions in screen pixels) ---
    // Touches also drive the primary pointer, as a phone does: the first finger is the pointer.
    void touchBegan(int id, Vec2 pos);
    void touchMoved(int id, Vec2 pos);
    void touchEnded(int id, Vec2 pos, bool canceled = false);
    void pointerPress(Vec2 pos);
    void pointerMove(Vec2 pos);
    void pointerRelease(Vec2 pos);
    void keyPress(Key k);
    void keyRelease(Key k);
    // Drops every finger and button, e.g. when the window loses focus.
    void releaseAll();

    // Called by the engine at the sampling step of each frame.
    void sample();
    // Hides this frame's keys from the components: none reads pressed or held. For whatever
    // covers the whole game (a full-screen advert); a key still held shows again next frame.
    void dropKeys();

    // Instance access for the engine and backends.
    int count() const { return static_cast<int>(frame_.size()); }
    const std::vector<Touch>& frameTouches() const { return frame_; }
    bool down() const { return downFrame_; }
    bool held() const { return held_; }
    bool up() const { return upFrame_; }
    Vec2 position() const { return pointerPos_; }

  private:
    void sampleTouches();

    struct Pending {
        int id;
        Vec2 pos;
        enum Kind { Began, Moved, Ended, Canceled } kind;
    };
    std::vector<Pending> pending_;
    std::vector<Touch> live_;   // fingers currently known
    std::vector<Touch> frame_;  // the snapshot components read
    int pointerFinger_ = -1;

    bool pendingPress_ = false, pendingRelease_ = false, pendingHeld_ = false;
    Vec2 pendingPos_;
    bool downFrame_ = false, upFrame_ = false, held_ = false;
    Vec2 pointerPos_;

    static constexpr int kKeys = static_cast<int>(Key::Count);
    std::array<bool, kKeys> keyHeld_{};
    std::array<bool, kKeys> keyPendingDown_{};
    std::array<bool, kKeys> keyPendingUp_{};
    std::array<bool, kKeys> keyDownFrame_{};
    std::array<bool, kKeys> keyHeldFrame_{};
    // A key moved, or the snapshot was hidden or shows a press, since the last sample.
    bool keysChanged_ = false;
};

}  // namespace engine
