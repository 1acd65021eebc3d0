// Finding one's way on the map: every level within reach on every screen shape, and a drag that
// scrolls taps nothing.

#include <string>

#include "engine/render/Camera.h"
#include "game/menu/ChallengeMapScroller.h"
#include "game/menu/MenuFixture.h"

namespace {

using menutest::MenuFixture;

// Opens the real menu, goes to the challenge tab and checks how the scroller moves the map under
// the camera. MapReach repeats one test for each Shape: it centres the map on a level, projects
// the button to the screen and compares the point with the space between the bars. MapDrag works
// with touches instead, either fed frame by frame to the backend or written as script lines. The
// scroller is reached through its static instance, so the scene has to be open before a test takes
// it.
struct Shape {
    int w, h;
};

class MapReach : public MenuFixture, public testing::WithParamInterface<Shape> {};

TEST_P(MapReach, EveryLevelCanBeBroughtIntoViewAndTapped) {
    // The size is set before open() so that the scene loads with the shape under test.
    hb.setScreenSize(GetParam().w, GetParam().h);
    open();
    ASSERT_TRUE(script("tap ChallengeTab\n"));
    game::ChallengeMapScroller& scroller = *game::ChallengeMapScroller::instance;
    // Level 1 is on offer: the map starts over it.
    engine::Vec3 first =
        engine::Camera::main()->worldToScreenPoint(button(1).transform().position());
    // The free strip runs from 12% to 85% of the height, measured from the bottom: 230.4 to 1632
    // on a screen 1920 high.
    EXPECT_GT(first.y, GetParam().h * 0.12f);
    EXPECT_LT(first.y, GetParam().h * 0.85f);
    for (int k = 1; k <= 14; ++k) {
        scroller.centreOn(button(k).transform().position().z);
        engine::Vec3 p =
            engine::Camera::main()->worldToScreenPoint(button(k).transform().position());
        EXPECT_GT(p.x, 0);
        EXPECT_LT(p.x, GetParam().w);
        EXPECT_GT(p.y, GetParam().h * 0.12f) << k;
        EXPECT_LT(p.y, GetParam().h * 0.85f) << k;
    }
    // A finger's ray reaches the last one there, clear of the screen's bars.
    std::string why;
    // The loop ended centred on level 14, so the tap needs no further scrolling.
    EXPECT_TRUE(script("tap ChallengeButton14\n", &why)) << why;
}

INSTANTIATE_TEST_SUITE_P(Screens, MapReach,
                         testing::Values(Shape{1080, 1920}, Shape{720, 1600}, Shape{768, 1024},
                                         Shape{1280, 720}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" +
                                    std::to_string(info.param.h);
                         });

class MapDrag : public MenuFixture {};

TEST_F(MapDrag, ADragThatScrollsTapsNothingAndAStillPressTaps) {
    // With all 14 levels unlocked, a tap on a body would store its index, so the drag below has
    // something to set off by mistake.
    store().setString("activeChallengeLevels", padded(std::vector<int32_t>(14, 1)));
    store().setString("completedLevelsJson", padded(std::vector<int32_t>(14, 1)));
    open();
    ASSERT_TRUE(script("tap ChallengeTab\n"));
    game::ChallengeMapScroller& scroller = *game::ChallengeMapScroller::instance;
    scroller.centreOn(button(1).transform().position().z);
    float before = scroller.focus();
    engine::Vec2 at =
        engine::Camera::main()->worldToScreenPoint(button(1).transform().position()).xy();
    hb.press(at);
    e->frame();
    for (int i = 1; i <= 6; ++i) {
        // The finger goes down 60 pixels a frame, 360 in all, with a frame after each step so that
        // the scroller sees a movement and not one jump.
        hb.move(at - engine::Vec2(0, 60.0f * i));
        e->frame();
    }
    hb.release(at - engine::Vec2(0, 360));
    e->runFrames(4);
    EXPECT_GT(scroller.focus(), before + 1.0f);
    EXPECT_EQ(e->activeSceneIndex(), scenes::SceneCatalog::kMainMenu);
    // The default -1 comes back only while the key is unwritten, which shows that no level was
    // chosen.
    EXPECT_EQ(store().getInt("ChallengeLevel", -1), -1);

    // The same press without moving taps.
    e->runFrames(60);
    // The map has moved since the first press, so it is centred again and the button's screen
    // point is taken afresh.
    scroller.centreOn(button(4).transform().position().z);
    at = engine::Camera::main()->worldToScreenPoint(button(4).transform().position()).xy();
    ASSERT_GT(at.y, 300) << "level 4 is under the tab bar";
    ASSERT_LT(at.y, 1600) << "level 4 is under the top bar";
    hb.press(at);
    e->frame();
    hb.release(at);
    e->frame();
    // The stored index counts from 0, so level 4 is stored as 3.
    EXPECT_EQ(store().getInt("ChallengeLevel", -1), 3);
}

TEST_F(MapDrag, TheMapStopsAtItsEnds) {
    open();
    ASSERT_TRUE(script("tap ChallengeTab\n"));
    game::ChallengeMapScroller& scroller = *game::ChallengeMapScroller::instance;
    std::string lines;
    // Each swipe covers 1200 pixels, from 1500 down to 300, so five of them ask for 6000, and the
    // focus must still come to rest exactly on the limit.
    for (int i = 0; i < 5; ++i) {
        lines +=
            "touch began 540 1500\ntouch moved 540 900\ntouch moved 540 300\ntouch ended 540 300\n";
    }
    ASSERT_TRUE(script(lines + "frames 60\n"));
    EXPECT_FLOAT_EQ(scroller.focus(), scroller.maxFocus());
    EXPECT_LT(scroller.minFocus(), scroller.maxFocus());
}

}  // namespace
