#include <gtest/gtest.h>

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
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::pointerDown());
    EXPECT_TRUE(Input::pointerHeld());
    hb.move({150, 200});
    e.frame();
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::touch(0).deltaPosition, Vec2(50, 0));
    hb.release({150, 200});
    e.frame();
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::pointerUp());
    e.frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::pointerHeld());
}

TEST(InputSampling, AQuickTapInsideOneFrameIsSeenOverTwoFrames) {
    backend::HeadlessBackend hb;
    engine::Engine e(&hb);
    hb.press({10, 10});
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
    e.frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touch(0).id, 0);
    EXPECT_TRUE(Input::pointerHeld()) << "the second finger is not the pointer";
}

}  // namespace
