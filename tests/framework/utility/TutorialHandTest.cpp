// The pointing hand that follows the finger and presses in while it is down.

#include <gtest/gtest.h>

#include "backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/utility/TutorialHand.h"

namespace {

TEST(TutorialHand, FollowsThePointerAndPressesInWhileItIsDown) {
    backend::HeadlessBackend hb;
    engine::Engine e(&hb);
    engine::GameObject* hand = engine::GameObject::create("Hand");
    hand->transform().setPosition(engine::Vec3(0, 0, 3));
    hand->addComponent<framework::TutorialHand>();
    engine::Transform& t = hand->transform();

    hb.press(engine::Vec2(200, 300));
    e.frame();
    EXPECT_EQ(t.position(), engine::Vec3(200, 300, 3));
    e.runFrames(10);  // the press-in takes a tenth of a second
    EXPECT_NEAR(t.localScale().x, 0.8f, 1e-4f);
    EXPECT_NEAR(t.eulerAngles().z, 30.0f, 1e-2f);

    hb.move(engine::Vec2(500, 900));
    e.frame();
    EXPECT_EQ(t.position(), engine::Vec3(500, 900, 3));
    hb.release(engine::Vec2(520, 910));
    e.runFrames(10);
    EXPECT_EQ(t.position(), engine::Vec3(520, 910, 3));
    EXPECT_NEAR(t.localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(t.eulerAngles().z, 0.0f, 1e-2f);
}

}  // namespace
