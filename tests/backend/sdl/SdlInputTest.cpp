/*
 * Hand-made SDL events go through SdlInput::handle() into an engine::Input, and the tests then
 * check the touches and keys that come out. The small builder functions make the events, the
 * fixture's feed() passes them on, and input.sample() turns what has gathered into the state of
 * one frame. A check therefore belongs after a sample(), and two events fed before the same
 * sample() land in the same frame. SDL counts y from the top and the engine from the bottom, so
 * expected heights are 960 minus the event's y. The key mapping is checked directly, without
 * events.
 */
#include <gtest/gtest.h>

#include "backend/sdl/SdlInput.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace {

using backend::SdlInput;
using engine::Key;
using engine::TouchPhase;
using engine::Vec2;

// The event starts zeroed, so fields not set here stay 0. With `which` left at 0 it is an ordinary
// mouse; SDL_TOUCH_MOUSEID there marks a mouse event that SDL made from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// x and y are fractions of the window from 0 to 1, as SDL reports fingers, not pixels. The device
// id is the same for them all, so the tests tell fingers apart by `id` alone.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// SDL flags the key-downs of a key that is held with a non-zero `repeat`; a first press has 0.
SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event focusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

// Searches by id so that tests with two fingers do not depend on their order in the list. Gives
// null when no such finger is in this frame. The tests look a finger up again after a sample()
// instead of keeping the pointer.
const engine::Touch* findTouch(const engine::Input& in, int id) {
    for (const auto& t : in.frameTouches()) {
        if (t.id == id) {
            return &t;
        }
    }
    return nullptr;
}

class SdlInputTest : public ::testing::Test {
  protected:
    // Window size first, then drawable size. Being equal, one window unit is one pixel until a
    // test sets them apart.
    void SetUp() override { sdl.setSizes(540, 960, 540, 960); }
    // `consumed` says that something in front of the game, such as the debug panel, has already
    // used the event.
    void feed(const SDL_Event& e, bool consumed = false) { sdl.handle(e, input, consumed); }
    SdlInput sdl;
    engine::Input input;
};

TEST_F(SdlInputTest, MouseDragIsOneFingerWithOriginBottomLeft) {
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
    input.sample();
    ASSERT_EQ(input.count(), 1);
    EXPECT_EQ(input.frameTouches()[0].id, 0);
    EXPECT_EQ(input.frameTouches()[0].phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(input.frameTouches()[0].position.x, 100.f);
    // 960 - 200 = 760.
    EXPECT_FLOAT_EQ(input.frameTouches()[0].position.y, 760.f);
    EXPECT_TRUE(input.down());

    feed(mouseMotion(150, 100));
    input.sample();
    ASSERT_EQ(input.count(), 1);
    EXPECT_EQ(input.frameTouches()[0].phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(input.frameTouches()[0].position.y, 860.f);
    // From x 100 to 150, measured against the previous sample.
    EXPECT_FLOAT_EQ(input.frameTouches()[0].deltaPosition.x, 50.f);

    feed(mouseButton(SDL_MOUSEBUTTONUP, 150, 100));
    input.sample();
    ASSERT_EQ(input.count(), 1);
    EXPECT_EQ(input.frameTouches()[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(input.up());
    // Ended is reported for one sample; the next one has no finger at all.
    input.sample();
    EXPECT_EQ(input.count(), 0);
}

TEST_F(SdlInputTest, MotionWithoutButtonAndOtherButtonsAreNotTouches) {
    feed(mouseMotion(10, 10));
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT));
    // A touch screen's copy of a finger as a mouse: the finger events carry it already.
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
    input.sample();
    EXPECT_EQ(input.count(), 0);
    EXPECT_FALSE(input.held());
}

// Shift has to be down before the mouse press. The second finger lands where the press was, keeps
// still while the first follows the mouse, and both end on the one button release.
TEST_F(SdlInputTest, ShiftPressAddsASecondFingerThatStaysUntilRelease) {
    feed(keyEvent(SDL_KEYDOWN, SDLK_LSHIFT));
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 200, 300));
    input.sample();
    ASSERT_EQ(input.count(), 2);
    ASSERT_NE(findTouch(input, 0), nullptr);
    ASSERT_NE(findTouch(input, 1), nullptr);

    feed(mouseMotion(260, 300));
    input.sample();
    EXPECT_FLOAT_EQ(findTouch(input, 0)->position.x, 260.f);
    EXPECT_EQ(findTouch(input, 1)->phase, TouchPhase::Stationary);
    EXPECT_FLOAT_EQ(findTouch(input, 1)->position.x, 200.f);

    feed(mouseButton(SDL_MOUSEBUTTONUP, 260, 300));
    input.sample();
    EXPECT_EQ(findTouch(input, 0)->phase, TouchPhase::Ended);
    EXPECT_EQ(findTouch(input, 1)->phase, TouchPhase::Ended);
}

TEST_F(SdlInputTest, HiDpiMousePositionsAreDrawablePixels) {
    // Two drawable pixels per window unit: x is 100 * 2 = 200, y is (960 - 200) * 2 = 1520.
    sdl.setSizes(540, 960, 1080, 1920);
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
    input.sample();
    ASSERT_EQ(input.count(), 1);
    EXPECT_FLOAT_EQ(input.frameTouches()[0].position.x, 200.f);
    EXPECT_FLOAT_EQ(input.frameTouches()[0].position.y, 1520.f);
}

TEST_F(SdlInputTest, TouchesAreNormalisedToTheScreenAndGetSmallIds) {
    // SDL's finger ids can be any number; the game sees 0 and 1, given out in order of arrival.
    feed(finger(SDL_FINGERDOWN, 9001, 0.25f, 0.75f));
    feed(finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
    input.sample();
    ASSERT_EQ(input.count(), 2);
    const engine::Touch* a = findTouch(input, 0);
    const engine::Touch* b = findTouch(input, 1);
    ASSERT_TRUE(a && b);
    // 0.25 * 540 = 135 across; (1 - 0.75) * 960 = 240 up from the bottom.
    EXPECT_FLOAT_EQ(a->position.x, 135.f);
    EXPECT_FLOAT_EQ(a->position.y, 240.f);
    EXPECT_FLOAT_EQ(b->position.y, 480.f);

    feed(finger(SDL_FINGERUP, 9001, 0.25f, 0.75f));
    feed(finger(SDL_FINGERMOTION, 42, 0.5f, 0.25f));
    input.sample();
    EXPECT_EQ(findTouch(input, 0)->phase, TouchPhase::Ended);
    EXPECT_EQ(findTouch(input, 1)->phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(findTouch(input, 1)->position.y, 720.f);

    // The freed id goes to the next finger.
    feed(finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f));
    input.sample();
    ASSERT_NE(findTouch(input, 0), nullptr);
    EXPECT_EQ(findTouch(input, 0)->phase, TouchPhase::Began);
}

TEST_F(SdlInputTest, FocusLossReleasesFingersAndKeys) {
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    feed(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    feed(keyEvent(SDL_KEYDOWN, SDLK_SPACE));
    input.sample();
    // The mouse and the finger count as two touches; the space key is not one.
    ASSERT_EQ(input.count(), 2);
    feed(focusLost());
    input.sample();
    for (const auto& t : input.frameTouches()) {
        EXPECT_EQ(t.phase, TouchPhase::Canceled) << "finger " << t.id;
    }
    EXPECT_FALSE(input.held());
    input.sample();
    EXPECT_EQ(input.count(), 0);
    // A release arriving after the focus came back finds nothing to end.
    feed(mouseButton(SDL_MOUSEBUTTONUP, 10, 10));
    input.sample();
    EXPECT_EQ(input.count(), 0);
}

TEST_F(SdlInputTest, FocusLossInTheFrameOfThePressStillEndsTheFinger) {
    // Press and loss both come before the first sample(), so the finger has to begin and end
    // without a frame between them. The phases reported on the way are left open; what counts is
    // that no finger is stuck afterwards.
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    feed(focusLost());
    input.sample();
    input.sample();
    input.sample();
    EXPECT_EQ(input.count(), 0);
}

TEST_F(SdlInputTest, WhatThePanelConsumedBeginsNothingButHeldFingersStillEnd) {
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), true);
    feed(keyEvent(SDL_KEYDOWN, SDLK_a), true);
    input.sample();
    EXPECT_EQ(input.count(), 0);

    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    input.sample();
    // A finger that is already down keeps receiving consumed events. Otherwise a drag released
    // over the panel would stay held in the game.
    feed(mouseMotion(20, 10), true);
    feed(mouseButton(SDL_MOUSEBUTTONUP, 20, 10), true);
    input.sample();
    ASSERT_EQ(input.count(), 1);
    EXPECT_EQ(input.frameTouches()[0].phase, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(input.frameTouches()[0].position.x, 20.f);
}

TEST(SdlInputKeys, RepeatsDoNotPressAgainAndReleaseEndsTheHold) {
    // keyDown() and keyHeld() are static, so this test uses the input that belongs to an Engine
    // instead of a bare one.
    engine::Engine e;
    SdlInput sdl;
    engine::Input& in = e.input();
    sdl.handle(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE), in);
    in.sample();
    EXPECT_TRUE(engine::Input::keyDown(Key::Escape));
    sdl.handle(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE, true), in);
    in.sample();
    // The repeat must not count as a new press, yet the key still reads as held.
    EXPECT_FALSE(engine::Input::keyDown(Key::Escape));
    EXPECT_TRUE(engine::Input::keyHeld(Key::Escape));
    sdl.handle(keyEvent(SDL_KEYUP, SDLK_ESCAPE), in);
    in.sample();
    EXPECT_FALSE(engine::Input::keyHeld(Key::Escape));
}

// Several SDL keys may share one engine key: keypad 5 gives Num5, and the back button gives
// Escape. Keys without a counterpart, such as F9 and Shift, give Unknown.
TEST(SdlInputKeys, MapsTheKeysTheGameUses) {
    struct Case {
        SDL_Keycode sdl;
        Key key;
    } cases[] = {
        {SDLK_a, Key::A},
        {SDLK_z, Key::Z},
        {SDLK_0, Key::Num0},
        {SDLK_9, Key::Num9},
        {SDLK_KP_5, Key::Num5},
        {SDLK_ESCAPE, Key::Escape},
        {SDLK_AC_BACK, Key::Escape},
        {SDLK_RETURN, Key::Return},
        {SDLK_SPACE, Key::Space},
        {SDLK_BACKSPACE, Key::Backspace},
        {SDLK_TAB, Key::Tab},
        {SDLK_LEFT, Key::Left},
        {SDLK_DOWN, Key::Down},
        {SDLK_F1, Key::F1},
        {SDLK_F5, Key::F5},
        {SDLK_F12, Key::F12},
        {SDLK_F9, Key::Unknown},
        {SDLK_LSHIFT, Key::Unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SdlInput::mapKey(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
    }
}

}  // namespace
