#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Vec2;

namespace {

struct ScreenCase {
    int width, height;
    float scale;
};

class CanvasScaling : public testing::TestWithParam<ScreenCase> {};

TEST_P(CanvasScaling, ACornerElementKeepsItsCornerAndScalesItsSize) {
    const ScreenCase& c = GetParam();
    backend::HeadlessBackend hb;
    engine::Engine e(&hb);
    GameObject* root = GameObject::create("Canvas");
    root->addComponent<RectTransform>();
    auto* canvas = root->addComponent<engine::Canvas>();
    GameObject* badge = GameObject::create("Badge", &root->transform());
    auto* rt = badge->addComponent<RectTransform>();
    rt->setAnchors({1, 1}, {1, 1});
    rt->setPivot({1, 1});
    rt->setSizeDelta({200, 100});
    rt->setAnchoredPosition({-20, -30});

    hb.setScreenSize(c.width, c.height);
    e.frame();
    float s = c.scale;
    EXPECT_NEAR(canvas->scaleFactor(), s, 1e-4f);
    Rect r = rt->screenRect();
    EXPECT_NEAR(r.xMax(), c.width - 20 * s, 1e-2f);
    EXPECT_NEAR(r.yMax(), c.height - 30 * s, 1e-2f);
    EXPECT_NEAR(r.width, 200 * s, 1e-2f);
    EXPECT_NEAR(r.height, 100 * s, 1e-2f);
    // The canvas covers the whole screen in its own units.
    EXPECT_NEAR(canvas->size().x * s, static_cast<float>(c.width), 1e-2f);
    EXPECT_NEAR(canvas->size().y * s, static_cast<float>(c.height), 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaling,
                         testing::Values(ScreenCase{1080, 1920, 1.0f}, ScreenCase{540, 960, 0.5f},
                                         ScreenCase{2160, 1920, std::sqrt(2.0f)},
                                         ScreenCase{1080, 960, std::sqrt(0.5f)}));

TEST(RectLayout, StretchedChildrenFollowTheirParentAndTheTransformScale) {
    engine::Engine e;
    GameObject* root = GameObject::create("Canvas");
    root->addComponent<engine::Canvas>();
    GameObject* panel = GameObject::create("Panel", &root->transform());
    auto* prt = panel->addComponent<RectTransform>();
    prt->setSizeDelta({400, 200});  // centred on the screen: x 340..740, y 860..1060
    GameObject* fill = GameObject::create("Fill", &panel->transform());
    auto* frt = fill->addComponent<RectTransform>();
    frt->stretchToParent();
    frt->setSizeDelta({-20, -20});  // 10 in from every edge
    EXPECT_TRUE(approxEqual(frt->screenRect(), Rect(350, 870, 380, 180)));

    panel->transform().setLocalScale({0.5f, 0.5f, 1});  // about the panel's centre
    EXPECT_TRUE(approxEqual(frt->screenRect(), Rect(445, 915, 190, 90)));
}

TEST(RectLayout, TheTransformFollowsThePivotAndMovingTheTransformMovesTheElement) {
    backend::HeadlessBackend hb(540, 960);
    engine::Engine e(&hb);
    GameObject* root = GameObject::create("Canvas");
    root->addComponent<engine::Canvas>();
    GameObject* gem = GameObject::create("Gem", &root->transform());
    auto* rt = gem->addComponent<RectTransform>();
    rt->setAnchoredPosition({100, 200});
    e.frame();
    // Screen centre plus the offset at the canvas scale of 0.5.
    EXPECT_TRUE(approxEqual(rt->screenPosition(), Vec2(320, 580)));
    EXPECT_TRUE(approxEqual(gem->transform().position().xy(), Vec2(320, 580), 1e-3f));

    // How a flight tween or a placement at a camera's screen point moves it.
    gem->transform().setPosition({50, 60, 0});
    EXPECT_TRUE(approxEqual(rt->screenPosition(), Vec2(50, 60), 1e-3f));
    e.frame();
    EXPECT_TRUE(approxEqual(rt->screenPosition(), Vec2(50, 60), 1e-3f));
    EXPECT_TRUE(approxEqual(rt->anchoredPosition(), Vec2(-440, -840), 1e-2f));

    ASSERT_TRUE(rt->setScreenPosition({500, 900}));
    EXPECT_TRUE(approxEqual(gem->transform().position().xy(), Vec2(500, 900), 1e-3f));
}

// A canvas lays its tree out itself exactly when no canvas above it does (and it is the first
// canvas of its object): the quick answer the UI asks every frame agrees with the outermost
// canvas found walking up, as canvases and parents come and go.
TEST(RectLayout, ACanvasIsARootExactlyWhenNothingAboveLaysItOut) {
    using engine::Canvas;
    backend::HeadlessBackend hb;
    engine::Engine e(&hb);
    GameObject* top = GameObject::create("Top");
    GameObject* plain = GameObject::create("Plain", &top->transform());
    GameObject* mid = GameObject::create("Mid", &plain->transform());
    GameObject* deep = GameObject::create("Deep", &mid->transform());
    GameObject* apart = GameObject::create("Apart");
    Canvas* deepCanvas = deep->addComponent<Canvas>();
    Canvas* second = deep->addComponent<Canvas>();  // the object's second canvas
    Canvas* apartCanvas = apart->addComponent<Canvas>();
    Canvas* midCanvas = nullptr;
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"under plain objects only", [] {}},
        {"a canvas put above it", [&] { midCanvas = mid->addComponent<Canvas>(); }},
        {"the canvas above taken away",
         [&] {
             engine::destroy(midCanvas);
             e.frame();  // gone at the end of the frame
         }},
        {"moved under another canvas", [&] { plain->transform().setParent(&apart->transform()); }},
        {"moved out again", [&] { plain->transform().setParent(nullptr); }},
        {"its own object made a top one", [&] { deep->transform().setParent(nullptr); }},
        {"the top one given a canvas", [&] { top->addComponent<Canvas>(); }},
    };
    for (const auto& [name, apply] : steps) {
        SCOPED_TRACE(name);
        apply();
        for (Canvas* c : {deepCanvas, second, apartCanvas}) {
            EXPECT_EQ(c->isRoot(), Canvas::root(c->transform()) == c) << c->gameObject().name();
        }
    }
    EXPECT_FALSE(second->isRoot());
    EXPECT_TRUE(deepCanvas->isRoot());  // at the top since "its own object made a top one"
}

// The layout passes over an element carried along by its parent when its place stands. Where
// that is said, putting the element in its place again must change nothing, to the bit, and hand
// back where its transform stands; and it must be said in the plain case, or nothing is saved.
TEST(RectLayout, WhereAnElementsPlaceStandsPlacingItAgainChangesNothing) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
    const Vec2 offsets[] = {{12.5f, -40},     {0, 0},   {-0.0f, 3}, {7, -0.0f},
                            {1e30f, -1e-30f}, {inf, 0}, {0, nan}};
    const Rect laidIn(-540, -960, 1080, 1920);
    const Rect others[] = {laidIn, Rect(-100, -960, 1080, 1920), Rect(-540, -960, 500, 1920)};
    engine::Engine e;
    int kept = 0;
    for (const Vec2& offset : offsets) {
        for (const Rect& now : others) {
            for (bool movedSince : {false, true}) {
                SCOPED_TRACE(std::to_string(offset.x) + "," + std::to_string(offset.y) + " in " +
                             std::to_string(now.x) + " w" + std::to_string(now.width) +
                             (movedSince ? ", moved since" : ""));
                GameObject* o = GameObject::create("Element");
                auto* rt = o->addComponent<RectTransform>();
                rt->setAnchors({0, 0}, {0, 1});
                rt->setAnchoredPosition(offset);
                rt->syncTransform(laidIn);
                if (movedSince) {
                    o->transform().setLocalPosition(o->transform().localPosition() +
                                                    engine::Vec3(0.25f, 0, 0));
                }
                const engine::Vec3 local = o->transform().localPosition();
                const Vec2 anchored = rt->anchoredPosition();
                engine::Transform::nextGeneration();
                const uint32_t generation = engine::Transform::generation();
                const bool keeps = rt->keepsItsPlace(now);
                const Vec2 at = rt->syncTransform(now);
                if (keeps) {
                    ++kept;
                    const engine::Vec3 after = o->transform().localPosition();
                    EXPECT_LT(o->transform().changedSelfIn(), generation) << "marked as changed";
                    for (auto [was, is] : {std::pair{local.x, after.x},
                                           {local.y, after.y},
                                           {local.z, after.z},
                                           {anchored.x, rt->anchoredPosition().x},
                                           {anchored.y, rt->anchoredPosition().y},
                                           {local.x, at.x},
                                           {local.y, at.y}}) {
                        EXPECT_EQ(bits(was), bits(is)) << was << " became " << is;
                    }
                }
                engine::destroy(o);
            }
        }
    }
    // The two plain offsets, unmoved, in the rectangles that leave the element's anchors where they
    // were (4), and the huge one in all six cases, as it swallows the small move and the shift.
    EXPECT_EQ(kept, 10);
}

// Placing an element in its parent's frame skips the terms a turn-free pose makes zero; the
// matrix must still be the full product to the last bit: signed zeros, flips, squashed axes,
// turns, and numbers that are not finite, on either side.
TEST(RectLayout, PlacingInAParentIsTheFullProductToTheBit) {
    using engine::Mat4;
    using engine::Quat;
    using engine::Vec3;
    engine::Engine e;
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Mat4 parents[] = {
        Mat4::trs({540, 960, 0}, Quat::identity(), {1, 1, 1}),
        Mat4::trs({3, -0.0f, 0}, Quat::identity(), {-2, 0.5f, 1}),
        Mat4::trs({-0.0f, -0.0f, -0.0f}, Quat(-0.0f, 0, -0.0f, 1), {-0.0f, 1, -1}),
        Mat4::trs({1, 2, 3}, Quat::fromEuler(0, 0, 30), {1, 1, 1}),
        Mat4::trs({1e30f, -1e-30f, 0}, Quat::identity(), {1e20f, 1e-20f, 1}),
        Mat4::trs({inf, 0, 0}, Quat::identity(), {1, 1, 1}),
        Mat4::trs({0, 0, 0}, Quat::identity(), {nan, 1, 1}),
    };
    struct Pose {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    const Pose children[] = {
        {{0, 0, 0}, Quat::identity(), {1, 1, 1}},
        {{-0.0f, 12.5f, -0.0f}, Quat(-0.0f, -0.0f, 0, 1), {1, 1, 1}},
        {{-7, 3, 0}, Quat::identity(), {-1, 2, 0}},
        {{5, 5, 1}, Quat::identity(), {-0.0f, 0, 1}},
        {{0, -250, 0}, Quat::fromEuler(0, 0, -90), {1, 1, 1}},
        {{1, 1, 0}, Quat::identity(), {inf, 1, 1}},
        {{nan, 1, 0}, Quat::identity(), {1, 1, 1}},
    };
    GameObject* child = GameObject::create("Child");
    for (size_t p = 0; p < std::size(parents); ++p) {
        for (size_t c = 0; c < std::size(children); ++c) {
            SCOPED_TRACE("parent " + std::to_string(p) + ", child " + std::to_string(c));
            engine::Transform& t = child->transform();
            t.setLocalPosition(children[c].position);
            t.setLocalRotation(children[c].rotation);
            t.setLocalScale(children[c].scale);
            const Mat4 placed = RectTransform::placeChild({parents[p], Rect()}, t, nullptr).matrix;
            const Mat4 full = parents[p] * t.localMatrix();
            for (int i = 0; i < 16; ++i) {
                // Which NaN an operation gives back is the processor's choice, not layout's.
                if (!std::isnan(placed.m[i]) || !std::isnan(full.m[i])) {
                    EXPECT_EQ(std::memcmp(&placed.m[i], &full.m[i], sizeof(float)), 0)
                        << "entry " << i << ": " << placed.m[i] << " for " << full.m[i];
                }
            }
        }
    }
}

TEST(ImageFill, TheFillAmountStaysBetweenEmptyAndFull) {
    engine::Engine e;
    auto* img = GameObject::create("Bar")->addComponent<engine::Image>();
    const std::pair<float, float> cases[] = {{-0.5f, 0.0f},
                                             {0.0f, 0.0f},
                                             {0.3f, 0.3f},
                                             {1.0f, 1.0f},
                                             {153 * 0.0065f, 0.9945f},
                                             {154 * 0.0065f, 1.0f},
                                             {7.0f, 1.0f},
                                             {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (auto [in, out] : cases) {
        img->setFillAmount(in);
        EXPECT_FLOAT_EQ(img->fillAmount(), out) << "set to " << in;
    }
}

}  // namespace
