/*
 * Feeds scripted touches and keys to an engine and checks what the static Input queries report
 * after each frame. The touch tests queue presses, moves and releases on a headless backend, which
 * the engine samples in frame(), while the key test writes straight to the engine's own Input.
 * Events have to be fed before the frame that should show them, and the queries read after it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"

using engine::Input;
using engine::TouchPhase;
using engine::Vec2;

namespace {

TEST(InputSampling, TouchPhasesAdvanceFrameByFrameAndDriveThePointer) {
    backend::HeadlessBackend hb;
    engine::Engine e(&hb);
    hb.press({100, 200});
    e.frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::pointerDown());
    EXPECT_EQ(Input::pointerPosition(), Vec2(100, 200));
    e.frame();
    // Nothing arrived since the last frame, so the touch settles from Began to Stationary;
    // pointerDown was true for the first frame only, while pointerHeld goes on.
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::pointerDown());
    EXPECT_TRUE(Input::pointerHeld());
    hb.move({150, 200});
    e.frame();
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Moved);
    // The delta is taken from the position of the frame before: 150 - 100 = 50 in x and 0 in y.
    EXPECT_EQ(Input::touch(0).deltaPosition, Vec2(50, 0));
    hb.release({150, 200});
    e.frame();
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::pointerUp());
    // An ended touch stays listed for the frame that reports its end and is gone one frame later.
    e.frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::pointerHeld());
}

TEST(InputSampling, AQuickTapInsideOneFrameIsSeenOverTwoFrames) {
    backend::HeadlessBackend hb;
    engine::Engine e(&hb);
    hb.press({10, 10});
    // Both events wait before the first frame. The release is held over to the second, so a tap
    // shorter than a frame still shows Began and then Ended.
    hb.release({10, 10});
    hb.key(engine::Key::Escape);
    e.frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::pointerDown());
    EXPECT_TRUE(Input::keyDown(engine::Key::Escape));
    e.frame();
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::pointerUp());
    EXPECT_FALSE(Input::keyDown(engine::Key::Escape));
}

TEST(InputSampling, TwoFingersAreTrackedApart) {
    backend::HeadlessBackend hb;
    engine::Engine e(&hb);
    hb.press({10, 10}, 0);
    hb.press({500, 500}, 1);
    e.frame();
    EXPECT_EQ(Input::touchCount(), 2);
    hb.release({500, 500}, 1);
    e.frame();
    // The first of these frames reports finger 1 as Ended, the second drops it, and only then is
    // the count 1.
    e.frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touch(0).id, 0);
    EXPECT_TRUE(Input::pointerHeld()) << "the second finger is not the pointer";
}

TEST(InputSampling, KeysArePressedForOneFrameAndHeldUntilReleased) {
    using engine::Key;
    struct Step {
        const char* what;
        std::function<void(engine::Input&)> before;  // fed before the frame
        bool hide;                                   // keys hidden after the sample
        bool downA, heldA, downB, heldB;
    };
    auto none = [](engine::Input&) {};
    const Step steps[] = {
        {"A pressed", [](engine::Input& in) { in.keyPress(Key::A); }, false, true, true, false,
         false},
        {"A still held", none, false, false, true, false, false},
        {"A released", [](engine::Input& in) { in.keyRelease(Key::A); }, false, false, false,
         false, false},
        {"B tapped inside one frame",
         [](engine::Input& in) {
             // A key pressed and released before the same frame still reads down and held for that
             // frame, and neither in the next row.
             in.keyPress(Key::B);
             in.keyRelease(Key::B);
         },
         false, false, false, true, true},
        {"B gone after its tap", none, false, false, false, false, false},
        {"A pressed under a cover", [](engine::Input& in) { in.keyPress(Key::A); }, true, false,
         false, false, false},
        {"A shows held once uncovered", none, false, false, true, false, false},
        {"nothing moved", none, false, false, true, false, false},
    };
    engine::Engine e;
    // The rows share one engine, so each starts from the key state the row before left; reordering
    // them changes what they expect.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.before(e.input());
        e.frame();
        if (s.hide) {
            // Dropping the keys after the sample hides A for this frame only. The key is still
            // pressed, so the next row sees it held but not newly down.
            e.input().dropKeys();
        }
        EXPECT_EQ(Input::keyDown(Key::A), s.downA);
        EXPECT_EQ(Input::keyHeld(Key::A), s.heldA);
        EXPECT_EQ(Input::keyDown(Key::B), s.downB);
        EXPECT_EQ(Input::keyHeld(Key::B), s.heldB);
    }
}

}  // namespace
