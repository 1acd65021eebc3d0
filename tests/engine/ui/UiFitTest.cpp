// Canvases that scale by the screen's shorter side and keep safe insets, panels that shrink to
// fit, elements that move when the screen turns, and plates that follow their labels.

#include <gtest/gtest.h>

#include "backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Backplate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/OrientationLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScaleToFit.h"
#include "engine/ui/Text.h"

using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Vec2;

namespace {

GameObject* element(const char* name, GameObject& parent, Vec2 anchor, Vec2 pivot, Vec2 at,
                    Vec2 size) {
    GameObject* o = GameObject::create(name, &parent.transform());
    auto* rt = o->addComponent<RectTransform>();
    rt->setAnchors(anchor, anchor);
    rt->setPivot(pivot);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(at);
    return o;
}

struct ShorterCase {
    int width, height;
    float scale;
};

class ShorterSide : public testing::TestWithParam<ShorterCase> {};

// A bottom-left button keeps its corner and its size in shorter-side terms; a banner inset lifts
// everything anchored to the bottom by that many pixels.
TEST_P(ShorterSide, ScalesByTheShorterSideAndAnchorsToTheSafeEdges) {
    const ShorterCase& c = GetParam();
    backend::HeadlessBackend hb(c.width, c.height);
    engine::Engine e(&hb);
    GameObject* root = GameObject::create("Canvas");
    root->addComponent<RectTransform>();
    auto* canvas = root->addComponent<engine::Canvas>();
    canvas->matchShorterSide = true;
    GameObject* button = element("Button", *root, {0, 0}, {0, 0}, {20, 30}, {150, 150});
    e.frame();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    Rect r = button->getComponent<RectTransform>()->screenRect();
    EXPECT_TRUE(
        approxEqual(r, Rect(20 * c.scale, 30 * c.scale, 150 * c.scale, 150 * c.scale), 1e-2f));

    canvas->safeInsetMin = Vec2(0, 100);
    canvas->safeInsetMax = Vec2(0, 40);
    e.frame();
    r = button->getComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(r.y, 100 + 30 * c.scale, 1e-2f);
    EXPECT_NEAR(canvas->size().y * c.scale, static_cast<float>(c.height - 140), 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Screens, ShorterSide,
                         testing::Values(ShorterCase{1080, 1920, 1.0f},
                                         ShorterCase{720, 1600, 720.0f / 1080},
                                         ShorterCase{1536, 2048, 1536.0f / 1080},
                                         ShorterCase{1280, 720, 720.0f / 1080}));

// A panel bigger than its room shrinks to fit it with its margin, and grows back (never past its
// own size) when the room does.
TEST(ScaleToFit, ShrinksToTheParentAndNeverGrowsPastItsOwnSize) {
    backend::HeadlessBackend hb(1080, 1920);
    engine::Engine e(&hb);
    GameObject* root = GameObject::create("Canvas");
    root->addComponent<RectTransform>();
    root->addComponent<engine::Canvas>()->matchShorterSide = true;
    GameObject* panel = element("Panel", *root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 2000});
    auto* fit = panel->addComponent<engine::ScaleToFit>();
    fit->margin = 40;
    e.frame();
    EXPECT_NEAR(panel->transform().localScale().x, (1920.0f - 80) / 2000, 1e-4f);
    Rect r = panel->getComponent<RectTransform>()->screenRect();
    EXPECT_GE(r.yMin(), 40 - 1e-2f);
    EXPECT_LE(r.yMax(), 1920 - 40 + 1e-2f);

    hb.setScreenSize(1080, 2400);
    e.frame();
    EXPECT_NEAR(panel->transform().localScale().x, 1.0f, 1e-4f);
}

// The landscape place applies when the screen turns and the first place comes back after.
TEST(OrientationLayout, MovesElementsWhenTheScreenTurnsAndBack) {
    backend::HeadlessBackend hb(1080, 1920);
    engine::Engine e(&hb);
    GameObject* root = GameObject::create("Canvas");
    root->addComponent<RectTransform>();
    root->addComponent<engine::Canvas>();
    GameObject* bar = element("Bar", *root, {0.5f, 1}, {0.5f, 1}, {0, 0}, {1080, 300});
    auto* rt = bar->getComponent<RectTransform>();
    auto* turn = root->addComponent<engine::OrientationLayout>();
    turn->addLandscape(*rt, engine::OrientationLayout::at({0, 1}, {0, 1}, {0, 0}, {500, 400}));
    e.frame();
    EXPECT_EQ(rt->sizeDelta(), Vec2(1080, 300));

    hb.setScreenSize(1920, 1080);
    e.frame();
    EXPECT_EQ(rt->sizeDelta(), Vec2(500, 400));
    EXPECT_EQ(rt->anchorMin(), Vec2(0, 1));

    hb.setScreenSize(1080, 1920);
    e.frame();
    EXPECT_EQ(rt->sizeDelta(), Vec2(1080, 300));
    EXPECT_EQ(rt->anchorMin(), Vec2(0.5f, 1));
}

// The plate behind a notice fades and moves with it, and shows nothing while it is hidden.
TEST(Backplate, FollowsItsLabelsPlaceAndOpacity) {
    engine::Engine e;
    GameObject* root = GameObject::create("Canvas");
    root->addComponent<RectTransform>();
    root->addComponent<engine::Canvas>();
    GameObject* plateObj = element("Plate", *root, {0.5f, 0}, {0.5f, 0.5f}, {0, 0}, {600, 90});
    auto* plate = plateObj->addComponent<engine::Image>();
    GameObject* labelObj = element("Label", *root, {0.5f, 0}, {0.5f, 0.5f}, {0, 0}, {600, 90});
    auto* label = labelObj->addComponent<engine::Text>();
    auto* follow = plateObj->addComponent<engine::Backplate>();
    follow->label = label;
    follow->alpha = 0.8f;
    labelObj->setActive(false);
    e.frame();
    EXPECT_EQ(plate->color().a, 0.0f);

    labelObj->setActive(true);
    label->setAlpha(0.5f);
    labelObj->transform().setLocalPosition(engine::Vec3(0, 120, 0));
    e.frame();
    EXPECT_NEAR(plate->color().a, 0.4f, 1e-5f);
    EXPECT_NEAR(plateObj->transform().localPosition().y, 120.0f, 1e-4f);
}

}  // namespace
