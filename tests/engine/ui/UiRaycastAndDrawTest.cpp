/*
 * Builds small scenes and checks what UiSystem reports about them: the hits under a screen point,
 * the list of items to draw and the live world labels. An Engine is made before the objects in
 * each test, since GameObject::create is not told which engine it works with. No test here runs a
 * frame, so the queries themselves must see the current layout, active states and group alphas.
 * Pointers in the results are turned into object names, which lets one comparison check both
 * content and order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WorldText.h"

#include "engine/render/Camera.h"

using engine::Canvas;
using engine::GameObject;
using engine::Image;
using engine::Rect;
using engine::RectTransform;
using engine::Transform;
using engine::UiDrawItem;
using engine::UiHit;
using engine::Vec2;

namespace {

GameObject* canvasObject(const char* name, int sortingOrder) {
    GameObject* obj = GameObject::create(name);
    obj->addComponent<RectTransform>();
    obj->addComponent<Canvas>()->sortingOrder = sortingOrder;
    return obj;
}

// A 200 x 200 image centred on its parent.
GameObject* square(const char* name, Transform* parent) {
    GameObject* obj = GameObject::create(name, parent);
    // Only the size is set, so the centring rests on the default anchors, pivot and zero offset.
    // Straight under a canvas on the 1080 x 1920 screen this gives x 440..640, y 860..1060.
    obj->addComponent<RectTransform>()->setSizeDelta({200, 200});
    obj->addComponent<Image>();
    return obj;
}

// Keeps the order of the hits. Each hit's graphic is dereferenced, so the objects must still be
// alive when this is called.
std::vector<std::string> hitNames(const std::vector<UiHit>& hits) {
    std::vector<std::string> names;
    for (const UiHit& h : hits) {
        names.push_back(h.graphic->gameObject().name());
    }
    return names;
}

// P, X, Y and Z all cover the screen centre. Z leads because its canvas has the higher order,
// although it was made first. Within the other canvas a later sibling comes before an earlier one
// and children before their parent, hence Y, X, P.
TEST(UiRaycast, HitsComeFrontToBack) {
    engine::Engine e;
    GameObject* high = canvasObject("High", 5);  // made first, still in front
    GameObject* low = canvasObject("Low", 0);
    GameObject* p = square("P", &low->transform());
    square("X", &p->transform());
    square("Y", &p->transform());
    square("Z", &high->transform());
    // This one and the next two cover the same point and are later siblings than Y, so each would
    // be listed ahead of Y if its inactive object, disabled image or cleared raycastTarget were
    // ignored.
    square("Off", &p->transform())->setActive(false);
    square("Disabled", &p->transform())->getComponent<Image>()->setEnabled(false);
    square("NotATarget", &p->transform())->getComponent<Image>()->raycastTarget = false;
    // Centred at x 840, so it spans 740..940: missed by the first raycast and alone under the
    // second.
    square("Beside", &low->transform())
        ->getComponent<RectTransform>()
        ->setAnchoredPosition({300, 0});

    std::vector<UiHit> hits;
    auto& ui = e.module<engine::UiSystem>();
    ui.raycast({540, 960}, hits);
    EXPECT_EQ(hitNames(hits), (std::vector<std::string>{"Z", "Y", "X", "P"}));
    // The vector still holds the four hits from before. The exact comparison requires raycast to
    // replace its contents, not append to them.
    ui.raycast({840, 960}, hits);
    EXPECT_EQ(hitNames(hits), std::vector<std::string>{"Beside"});
    ui.raycast({10, 10}, hits);
    EXPECT_TRUE(hits.empty());
}

// Drawing goes back to front, the reverse of the raycast order: the lower canvas first, and a
// parent before its children. Top is made first but has order 1, so its element comes last.
TEST(UiDrawList, CanvasesInOrderAndElementsInHierarchyWithTheirGroupAlpha) {
    engine::Engine e;
    e.module<engine::SpriteRegistry>().add("bar", {{64, 16}, {4, 4, 4, 4}});
    GameObject* top = canvasObject("Top", 1);
    GameObject* back = canvasObject("Back", 0);

    GameObject* panel = square("Panel", &back->transform());
    panel->addComponent<engine::CanvasGroup>()->setAlpha(0.5f);
    GameObject* bar = square("Bar", &panel->transform());
    bar->addComponent<engine::CanvasGroup>()->setAlpha(0.5f);
    auto* barImage = bar->getComponent<Image>();
    barImage->setColor({1, 0, 0, 0.8f});
    barImage->sprite = "bar";
    barImage->setFillAmount(0.25f);
    barImage->fillMethod = engine::FillMethod::Radial360;
    barImage->fillOrigin = 6;  // wraps to 2, the top
    GameObject* label = GameObject::create("Label", &back->transform());
    label->addComponent<RectTransform>()->setSizeDelta({300, 80});
    auto* text = label->addComponent<engine::Text>();
    text->setText("LEVEL 3");
    text->fontSize = 40;
    text->alignment = engine::TextAlign::UpperRight;
    // With a group alpha of 0 the element is expected to be missing from the list, not present as
    // an invisible item.
    square("Faded", &back->transform())->addComponent<engine::CanvasGroup>()->setAlpha(0);
    square("Front", &top->transform());

    std::vector<UiDrawItem> items;
    e.module<engine::UiSystem>().collectDrawList(items);
    std::vector<std::string> names;
    for (const UiDrawItem& it : items) {
        names.push_back(it.graphic->gameObject().name());
    }
    // Stops the test on a mismatch, because items 1 and 2 are indexed below.
    ASSERT_EQ(names, (std::vector<std::string>{"Panel", "Bar", "Label", "Front"}));

    const UiDrawItem& b = items[1];
    EXPECT_EQ(b.kind, UiDrawItem::Kind::Image);
    // The image's own alpha is multiplied by the group on Bar and the group on Panel above it: 0.8
    // * 0.5 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(b.color.a, 0.8f * 0.5f * 0.5f);
    EXPECT_EQ(b.sprite, "bar");
    ASSERT_NE(b.spriteInfo, nullptr);
    EXPECT_TRUE(b.spriteInfo->sliced());
    EXPECT_FLOAT_EQ(b.fillAmount, 0.25f);
    EXPECT_EQ(b.fillMethod, engine::FillMethod::Radial360);
    EXPECT_EQ(b.fillOrigin, 2);
    EXPECT_TRUE(approxEqual(b.rect, Rect(440, 860, 200, 200)));

    const UiDrawItem& t = items[2];
    EXPECT_EQ(t.kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(t.text, "LEVEL 3");
    EXPECT_EQ(t.alignment, engine::TextAlign::UpperRight);
    EXPECT_FLOAT_EQ(t.fontSize, 40);
    // Label is centred on the screen too: 540 - 300 / 2 = 390 and 960 - 80 / 2 = 920.
    EXPECT_TRUE(approxEqual(t.rect, Rect(390, 920, 300, 80)));
}

TEST(UiDrawList, TextSizesAreInScreenPixels) {
    backend::HeadlessBackend hb(540, 960);
    engine::Engine e(&hb);
    GameObject* root = canvasObject("Canvas", 0);
    GameObject* label = GameObject::create("Label", &root->transform());
    label->addComponent<RectTransform>();
    auto* text = label->addComponent<engine::Text>();
    text->setText("42");
    text->fontSize = 40;
    label->transform().setLocalScale({1.5f, 1.5f, 1});
    std::vector<UiDrawItem> items;
    e.module<engine::UiSystem>().collectDrawList(items);
    ASSERT_EQ(items.size(), 1u);
    // The screen is half the reference size, so the canvas scale is 0.5, and the label's own scale
    // multiplies on top of it: 40 * 0.5 * 1.5 = 30 pixels.
    EXPECT_FLOAT_EQ(items[0].fontSize, 40 * 0.5f * 1.5f);
}

// Blank is active but never gets a text, and Hidden has a text but an inactive object, so each is
// left out for a single reason.
TEST(UiWorldTexts, OnlyLiveLabelsWithTextAreListed) {
    engine::Engine e;
    auto* shown = GameObject::create("Piece")->addComponent<engine::WorldText>();
    shown->setText("7");
    auto* blank = GameObject::create("Blank")->addComponent<engine::WorldText>();
    (void)blank;
    auto* hidden = GameObject::create("Hidden")->addComponent<engine::WorldText>();
    hidden->setText("8");
    hidden->gameObject().setActive(false);
    std::vector<const engine::WorldText*> labels;
    e.module<engine::UiSystem>().collectWorldTexts(labels);
    EXPECT_EQ(labels, std::vector<const engine::WorldText*>{shown});
}

TEST(UiWorldCanvas, TapsReachItThroughTheCameraBehindOverlayCanvases) {
    engine::Engine e;
    GameObject* camObj = GameObject::create("Camera");
    camObj->setTag(engine::Camera::kMainTag);
    // Ten units away from the canvas plane at z 0. The ray through the screen centre meets that
    // plane at the origin, in the middle of Buy.
    camObj->transform().setPosition({0, 0, -10});
    camObj->addComponent<engine::Camera>();

    GameObject* world = GameObject::create("Map");
    world->addComponent<RectTransform>()->setSizeDelta({4, 4});
    world->addComponent<Canvas>()->mode = Canvas::Mode::WorldSpace;
    GameObject* buy = GameObject::create("Buy", &world->transform());
    // Sizes on this canvas are world units, so Buy is 2 wide and 1 high, and not a few pixels.
    buy->addComponent<RectTransform>()->setSizeDelta({2, 1});
    buy->addComponent<Image>();
    int bought = 0;
    buy->addComponent<engine::Button>()->onClick.addListener([&] { ++bought; });
    GameObject* hud = canvasObject("Hud", -3);  // below zero and still above the world canvas
    square("Hint", &hud->transform());

    auto& ui = e.module<engine::UiSystem>();
    std::vector<UiHit> hits;
    ui.raycast({540, 960}, hits);
    ASSERT_EQ(hitNames(hits), (std::vector<std::string>{"Hint", "Buy"}));
    EXPECT_NEAR(hits[1].point.z, 0, 1e-4f);  // on the canvas plane
    EXPECT_GT(hits[1].distance, 0);

    std::string why;
    // Hint, on the overlay canvas, lies over Buy, so the click is refused. The count of 1 further
    // down also shows that this refused call never reached the listener.
    EXPECT_FALSE(ui.click(*buy->getComponent<engine::Button>(), &why));
    EXPECT_NE(why.find("covered by 'Hint'"), std::string::npos) << why;
    hud->setActive(false);
    EXPECT_TRUE(ui.click(*buy->getComponent<engine::Button>(), &why)) << why;
    EXPECT_EQ(bought, 1);
    // The camera turns the world-unit rectangle into pixels: it must contain the screen centre and
    // stay wider than high, like the 2 x 1 button.
    Rect onScreen = buy->getComponent<RectTransform>()->screenRect();
    EXPECT_TRUE(onScreen.contains({540, 960}));
    EXPECT_GT(onScreen.width, onScreen.height);
}

}  // namespace
