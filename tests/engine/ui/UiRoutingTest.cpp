/*
 * Checks which button gets a click, by two routes: a pointer pressed and released through the
 * headless backend with a frame run after each, and UiSystem::click, which acts at once and gives
 * a reason when it refuses. TwoButtons builds the same scene anew for each test and counts clicks
 * through listeners. The two case tables change that scene with an optional setup function,
 * perform one tap or one scripted click, and compare the counters. Remaining tests look at the
 * pressed and selected state and at finding controls by name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using engine::Button;
using engine::CanvasGroup;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Transform;
using engine::Vec2;

namespace {

// An overlay canvas on the reference screen with two 400 x 400 buttons side by side: A spans
// x 240..640, B (the later sibling) 540..940, both y 760..1160, so they overlap in 540..640.
struct TwoButtons {
    // Declared before the engine, which takes its address: members are built in this order and
    // destroyed in reverse, so the backend outlives the engine.
    backend::HeadlessBackend hb;
    engine::Engine e{&hb};
    GameObject* canvas = nullptr;
    Button* a = nullptr;
    Button* b = nullptr;
    int clicksA = 0, clicksB = 0;

    TwoButtons() {
        canvas = GameObject::create("Canvas");
        canvas->addComponent<RectTransform>();
        canvas->addComponent<engine::Canvas>();
        a = button("A", {440, 960}, &canvas->transform());
        b = button("B", {740, 960}, &canvas->transform());
        // The listeners capture this, so the scene has to stay where it was built; a copied or
        // moved one would still count into the old object.
        a->onClick.addListener([this] { ++clicksA; });
        b->onClick.addListener([this] { ++clicksB; });
    }

    // Anchored at the parent's bottom-left, so on the reference screen the position is pixels.
    static GameObject* box(const char* name, Vec2 centre, Vec2 size, Transform* parent) {
        GameObject* obj = GameObject::create(name, parent);
        auto* rt = obj->addComponent<RectTransform>();
        rt->setAnchors({0, 0}, {0, 0});
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(centre);
        // The image is what a raycast can hit. Without it a box would block nothing and a button
        // could not be pressed.
        obj->addComponent<Image>();
        return obj;
    }
    static Button* button(const char* name, Vec2 centre, Transform* parent) {
        return box(name, centre, {400, 400}, parent)->addComponent<Button>();
    }
    // Called from a setup function, after A and B exist, so the panel is a later sibling that
    // covers both of them and the whole reference screen.
    GameObject* fullScreenPanel() {
        return box("Panel", {540, 960}, {1080, 1920}, &canvas->transform());
    }
    engine::UiSystem& ui() { return e.module<engine::UiSystem>(); }

    // The first frame lets the UI handle the press before the release arrives. The pointer may
    // come up at another point than it went down.
    void tap(Vec2 down, Vec2 up) {
        hb.press(down);
        e.frame();
        hb.release(up);
        e.frame();
    }
};

// With A at x 240..640 and B at 540..940, x 300 lies in A alone, 600 in both and 900 in B alone.
// The last point is below both buttons, which start at y 760.
constexpr Vec2 kOnlyA{300, 960};
constexpr Vec2 kOverlap{600, 960};
constexpr Vec2 kOnlyB{900, 960};
constexpr Vec2 kNowhere{100, 100};

struct RoutingCase {
    const char* name;
    // May be null, which leaves the scene as built; the test checks for that before calling it.
    std::function<void(TwoButtons&)> setup;
    Vec2 down, up;
    int clicksA, clicksB;
};

class ButtonRouting : public testing::TestWithParam<RoutingCase> {};

TEST_P(ButtonRouting, TheTopmostElementUnderThePressDecides) {
    const RoutingCase& c = GetParam();
    TwoButtons s;
    if (c.setup) {
        c.setup(s);
    }
    s.tap(c.down, c.up);
    EXPECT_EQ(s.clicksA, c.clicksA);
    EXPECT_EQ(s.clicksB, c.clicksB);
}

// The function at the end names each test after its case, so case names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonRouting,
    testing::Values(
        RoutingCase{"LaterSiblingTakesAnOverlappedPress", nullptr, kOverlap, kOverlap, 0, 1},
        RoutingCase{"PressAndReleaseOnOneButton", nullptr, kOnlyA, kOnlyA, 1, 0},
        RoutingCase{"BlockerOnTopStopsThePress",
                    [](TwoButtons& s) {
                        // Covers x 250..350 around the press point and is made after the buttons,
                        // so it is on top. It has an image but no button, and the press must stop
                        // there instead of falling through to A.
                        TwoButtons::box("Blocker", kOnlyA, {100, 100}, &s.canvas->transform());
                    },
                    kOnlyA, kOnlyA, 0, 0},
        RoutingCase{"BlockerThatIsNoRaycastTargetLetsItThrough",
                    [](TwoButtons& s) {
                        TwoButtons::box("Blocker", kOnlyA, {100, 100}, &s.canvas->transform())
                            ->getComponent<Image>()
                            ->raycastTarget = false;
                    },
                    kOnlyA, kOnlyA, 1, 0},
        RoutingCase{"ALabelInsideTheButtonPressesTheButton",
                    [](TwoButtons& s) {
                        // The stretched text fills A and lies in front of its image, so the press
                        // lands on the label and has to be passed up to the button on its parent.
                        GameObject* label = GameObject::create("Label", &s.a->transform());
                        label->addComponent<RectTransform>()->stretchToParent();
                        label->addComponent<engine::Text>()->setText("Play");
                    },
                    kOnlyA, kOnlyA, 1, 0},
        RoutingCase{"ReleasedOutsideTheButton", nullptr, kOnlyA, kNowhere, 0, 0},
        RoutingCase{"ReleasedOverAnotherButton", nullptr, kOnlyA, kOnlyB, 0, 0},
        RoutingCase{"NonInteractableButtonDoesNotClick",
                    [](TwoButtons& s) { s.a->interactable = false; }, kOnlyA, kOnlyA, 0, 0},
        RoutingCase{"NonInteractableButtonOnTopDoesNotPassThePressDown",
                    [](TwoButtons& s) { s.b->interactable = false; }, kOverlap, kOverlap, 0, 0},
        RoutingCase{"GroupThatIsNotInteractableDisablesItsButtons",
                    [](TwoButtons& s) {
                        // The group sits on the button's own object, so it must apply to that
                        // object as well as to anything beneath it.
                        s.a->gameObject().addComponent<CanvasGroup>()->setInteractable(false);
                    },
                    kOnlyA, kOnlyA, 0, 0},
        RoutingCase{"PanelOnTopBlocksTheButtonsBelow",
                    [](TwoButtons& s) { s.fullScreenPanel()->addComponent<CanvasGroup>(); }, kOnlyA,
                    kOnlyA, 0, 0},
        RoutingCase{"PanelInAGroupThatLetsTapsThroughDoesNotBlock",
                    [](TwoButtons& s) {
                        s.fullScreenPanel()->addComponent<CanvasGroup>()->setBlocksRaycasts(false);
                    },
                    kOnlyA, kOnlyA, 1, 0},
        RoutingCase{"ButtonsInsideAPassThroughGroupArePassedOverToo",
                    [](TwoButtons& s) {
                        GameObject* panel = s.fullScreenPanel();
                        panel->addComponent<CanvasGroup>()->setBlocksRaycasts(false);
                        // Lies at x 700..1100 over B, on top of it at the press point, but the
                        // group on its parent lets taps through, so B gets the click.
                        Button* inner = TwoButtons::button("Inner", kOnlyB, &panel->transform());
                        // Adds 100 so that a click on Inner cannot pass for one on B: the expected
                        // count is exactly 1.
                        inner->onClick.addListener([&s] { s.clicksB += 100; });
                    },
                    kOnlyB, kOnlyB, 0, 1},
        RoutingCase{"HiddenButtonOnTopIsNotThere",
                    [](TwoButtons& s) { s.b->gameObject().setActive(false); }, kOverlap, kOverlap,
                    1, 0}),
    [](const testing::TestParamInfo<RoutingCase>& info) { return info.param.name; });

TEST(ButtonRouting, ThePressedButtonBecomesSelectedAndDarkensWhileHeld) {
    TwoButtons s;
    Image* face = s.a->getComponent<Image>();
    // Press and release are done by hand here, not with tap(), so that the state can be examined
    // while the button is held.
    s.hb.press(kOnlyA);
    s.e.frame();
    EXPECT_EQ(s.ui().pressed(), s.a);
    EXPECT_EQ(s.ui().selected(), s.a);
    EXPECT_TRUE(s.ui().pressStartedOnUi());
    EXPECT_EQ(face->tint(), s.a->pressedTint);
    s.hb.release(kOnlyA);
    s.e.frame();
    EXPECT_EQ(s.ui().pressed(), nullptr);
    // Selection outlasts the press: the pressed button is cleared on release, the selected one
    // stays.
    EXPECT_EQ(s.ui().selected(), s.a);
    EXPECT_EQ(face->tint(), engine::Color::white());
    EXPECT_EQ(face->color(), engine::Color::white());  // the tint never touches the colour
}

struct ScriptCase {
    const char* name;
    std::function<void(TwoButtons&)> setup;
    bool clicked;
    const char* reason;  // a part of the reason given, when not clicked
};

class ScriptedClick : public testing::TestWithParam<ScriptCase> {};

// The click is always aimed at A. It is made without running a frame, so both the layout and the
// listener call must happen within click() itself.
TEST_P(ScriptedClick, OnlyWhatAFingerCouldPressIsPressed) {
    const ScriptCase& c = GetParam();
    TwoButtons s;
    if (c.setup) {
        c.setup(s);
    }
    std::string why;
    EXPECT_EQ(s.ui().click(*s.a, &why), c.clicked) << why;
    // A refused click must also leave the listener uncalled, not merely return false.
    EXPECT_EQ(s.clicksA, c.clicked ? 1 : 0);
    if (!c.clicked) {
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedClick,
    testing::Values(
        ScriptCase{"Visible", nullptr, true, ""},
        ScriptCase{"Inactive", [](TwoButtons& s) { s.a->gameObject().setActive(false); }, false,
                   "'A' is inactive"},
        ScriptCase{"NotInteractable", [](TwoButtons& s) { s.a->interactable = false; }, false,
                   "'A' is not interactable"},
        ScriptCase{"Covered",
                   [](TwoButtons& s) {
                       // Spans x 415..465 around A's centre and leaves most of A free, yet the
                       // click is refused. By contrast, B covering A's right quarter, x 540..640,
                       // does not stop the plain "Visible" case.
                       TwoButtons::box("Sheet", {440, 960}, {50, 50}, &s.canvas->transform());
                   },
                   false, "covered by 'Sheet'"},
        ScriptCase{"NothingTappable",
                   [](TwoButtons& s) { s.a->getComponent<Image>()->raycastTarget = false; }, false,
                   "cannot be hit"}),
    [](const testing::TestParamInfo<ScriptCase>& info) { return info.param.name; });

// The name looked up is that of the object holding the button. An inactive one is found only when
// the second argument is true, and an unknown name gives null.
TEST(ScriptedClick, ControlsAreFoundByObjectNameWhileActive) {
    TwoButtons s;
    EXPECT_EQ(s.ui().findControl("B"), s.b);
    EXPECT_EQ(s.ui().findControl("Missing"), nullptr);
    s.b->gameObject().setActive(false);
    EXPECT_EQ(s.ui().findControl("B"), nullptr);
    EXPECT_EQ(s.ui().findControl("B", true), s.b);
}

}  // namespace
