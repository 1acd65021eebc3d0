/*
 * Checks what tweens write to their targets: rotations, world and local transforms, single axes,
 * UI components, and plain values passed through callbacks. The tests set up a target, start
 * tweens on it, run frames and compare the result, mostly at the end of the duration. Where two
 * tweens or a tween and other code share an object, the tests also check that neither disturbs the
 * other.
 */
#include <gtest/gtest.h>

#include "FakeUi.h"
#include "engine/core/Engine.h"
#include "engine/math/Quat.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

using engine::Color;
using engine::Ease;
using engine::Engine;
using engine::GameObject;
using engine::Quat;
using engine::RotationPath;
using engine::Tween;
using engine::Tweens;
using engine::Vec2;
using engine::Vec3;
using tweentest::FakeGroup;
using tweentest::FakeImage;
using tweentest::FakeRect;
using tweentest::frames;

namespace {

TEST(TweenTargets, RotationTakesTheShortestArcUnlessRawEulerIsAsked) {
    struct Case {
        float fromYaw;
        float toYaw;
        RotationPath path;
        // Shortest from 0 to 270 turns by -90, giving -22.5 or 337.5 at a quarter and -45 or 315
        // halfway. RawEuler from 350 to 10 changes by -340, giving 350 - 85 = 265 and then 350 -
        // 170 = 180.
        float yawAtQuarter;
        float yawAtHalf;
    };
    const Case cases[] = {
        {350, 10, RotationPath::Shortest, 355, 0},      // across 0, not the long way through 180
        {10, 350, RotationPath::Shortest, 5, 0},        //
        {0, 270, RotationPath::Shortest, 337.5f, 315},  // 270 is 90 the other way round
        {350, 10, RotationPath::RawEuler, 265, 180},    // each component on its own
        {0, 720, RotationPath::RawEuler, 180, 0},       // two whole turns
    };
    for (const Case& c : cases) {
        Engine e;
        auto& t = GameObject::create("spinner")->transform();
        t.setEulerAngles({0, c.fromYaw, 0});
        Tweens::rotate(t, {0, c.toYaw, 0}, 1.0f, c.path).ease(Ease::Linear);
        e.runFrames(frames(0.25f));
        // Measures the angle between rotations instead of comparing yaw numbers, since one
        // rotation has several Euler forms, such as 0 and 360.
        EXPECT_LT(Quat::angle(t.rotation(), Quat::fromEuler(0, c.yawAtQuarter, 0)), 0.05f)
            << c.fromYaw << " -> " << c.toYaw << " at a quarter: " << t.eulerAngles().y;
        e.runFrames(frames(0.25f));
        EXPECT_LT(Quat::angle(t.rotation(), Quat::fromEuler(0, c.yawAtHalf, 0)), 0.05f)
            << c.fromYaw << " -> " << c.toYaw << " halfway: " << t.eulerAngles().y;
        e.runFrames(frames(0.5f));
        EXPECT_LT(Quat::angle(t.rotation(), Quat::fromEuler(0, c.toYaw, 0)), 1e-3f);
    }
}

TEST(TweenTargets, WorldAndLocalTweensWorkInTheirOwnSpace) {
    Engine e;
    auto& parent = GameObject::create("parent")->transform();
    // Moved and turned so that world and local results differ; under a parent left at the origin,
    // mixing up the two spaces would go unnoticed.
    parent.setPosition({10, 0, 0});
    parent.setEulerAngles({0, 90, 0});
    auto& worldChild = GameObject::create("world", &parent)->transform();
    auto& localChild = GameObject::create("local", &parent)->transform();
    // Position and rotation tweens run on one transform at the same time, and both must reach
    // their ends.
    Tweens::move(worldChild, {0, 0, 5}, 0.5f);
    Tweens::rotate(worldChild, {0, 45, 0}, 0.5f);
    Tweens::moveLocal(localChild, {0, 0, 5}, 0.5f);
    Tweens::rotateLocal(localChild, {0, 45, 0}, 0.5f);
    e.runFrames(frames(0.5f));
    EXPECT_TRUE(engine::approxEqual(worldChild.position(), Vec3(0, 0, 5), 1e-4f));
    EXPECT_LT(Quat::angle(worldChild.rotation(), Quat::fromEuler(0, 45, 0)), 1e-2f);
    EXPECT_TRUE(engine::approxEqual(localChild.localPosition(), Vec3(0, 0, 5), 1e-5f));
    EXPECT_LT(Quat::angle(localChild.localRotation(), Quat::fromEuler(0, 45, 0)), 1e-2f);
}

TEST(TweenTargets, LocalYLeavesTheOtherAxesToWhoeverMovesThem) {
    Engine e;
    auto& t = GameObject::create("piece")->transform();
    Tweens::moveLocalY(t, 2, 0.5f);
    Tweens::scale(t, 3.0f, 0.5f);
    for (int i = 0; i < frames(0.5f); ++i) {
        // Moves x by 1 before every frame, while the tween is writing y. A tween that wrote back a
        // whole position stored at its start would undo these steps.
        t.setLocalPosition(t.localPosition() + Vec3(1, 0, 0));
        e.frame();
    }
    // Whole steps of 1 add up exactly in a float, so x can be compared without a tolerance.
    EXPECT_EQ(t.localPosition(), Vec3(static_cast<float>(frames(0.5f)), 2, 0));
    EXPECT_EQ(t.localScale(), Vec3(3, 3, 3));
}

TEST(TweenTargets, UiFactoriesFadeTintAndSlideThroughTheTargetsAccessors) {
    Engine e;
    GameObject* o = GameObject::create("ui");
    auto* group = o->addComponent<FakeGroup>();
    auto* image = o->addComponent<FakeImage>();
    // Sits on another object with its own image, so the full colour tween and the fade never write
    // the same tint.
    auto* label = GameObject::create("label")->addComponent<FakeImage>();
    auto* rect = o->addComponent<FakeRect>();
    rect->pos = {100, 50};
    Tweens::fade(*group, 0.0f, 0.5f);
    Tweens::fade(*image, 0.25f, 0.5f);
    Tweens::color(*label, Color(1, 0, 0, 0.5f), 0.5f);
    Tweens::anchoredPosition(*rect, {0, -200}, 0.5f).ease(Ease::Linear);
    e.runFrames(frames(0.25f));
    // Halfway, x is 100 - 100 * 0.5 = 50 and y is 50 - 250 * 0.5 = -75.
    EXPECT_NEAR(rect->pos.x, 50.0f, 1e-3f);
    EXPECT_NEAR(rect->pos.y, -75.0f, 1e-3f);
    // The fade names no ease, so only the range is checked midway, not a value that depends on the
    // default.
    EXPECT_GT(group->value, 0.0f);
    EXPECT_LT(group->value, 1.0f);
    e.runFrames(frames(0.25f));
    EXPECT_EQ(group->value, 0.0f);
    EXPECT_EQ(image->tint, Color(0.2f, 0.4f, 0.6f, 0.25f)) << "fading keeps the tint";
    EXPECT_EQ(label->tint, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(rect->pos, Vec2(0, -200));
}

TEST(TweenTargets, PropertyTweensAreKilledThroughTheirOwner) {
    Engine e;
    auto* group = GameObject::create("ui")->addComponent<FakeGroup>();
    // Put on the same object as the group, to show that tweens belong to the component and not to
    // its GameObject.
    auto* rect = group->gameObject().addComponent<FakeRect>();
    Tweens::fade(*group, 0.0f, 1.0f);
    Tween slide = Tweens::anchoredPosition(*rect, {10, 10}, 1.0f);
    EXPECT_TRUE(Tweens::isTweening(group));
    // Passing true puts the killed tween on its end value at once: no frame runs in this test, yet
    // the group reads 0. The returned count is 1 because the slide belongs to the rect.
    EXPECT_EQ(Tweens::killTarget(group, true), 1);
    EXPECT_EQ(group->value, 0.0f);
    EXPECT_TRUE(slide.isActive()) << "another component's tween is another target";
}

TEST(TweenTargets, ValuesOfEveryKindReachTheirEnd) {
    Engine e;
    float f = 0;
    Vec3 v;
    Color c;
    float projection = 0;
    auto& camera = GameObject::create("camera")->transform();
    Tweens::value(1.0f, 3.0f, 0.5f, [&](float x) { f = x; });
    Tweens::value(Vec3(0, 0, 0), Vec3(1, 2, 3), 0.5f, [&](const Vec3& x) { v = x; });
    Tweens::value(Color::black(), Color::white(), 0.5f, [&](const Color& x) { c = x; });
    // Reads and writes through the two lambdas, with the camera transform as the owner. Being
    // relative, 60 is added to the starting 0, which ends at 60.
    Tweens::to(
        camera, [&] { return projection; }, [&](float x) { projection = x; }, 60, 0.5f)
        .relative();
    e.runFrames(frames(0.5f));
    EXPECT_EQ(f, 3.0f);
    EXPECT_EQ(v, Vec3(1, 2, 3));
    EXPECT_EQ(c, Color::white());
    EXPECT_EQ(projection, 60.0f);
}

}  // namespace
