// Screen points kept a margin inside the screen.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/ScreenEdges.h"

namespace {

using engine::ScreenEdges;
using engine::Vec2;
using engine::Vec3;

TEST(ScreenEdges, TheMarginLineItselfIsOutside) {
    struct Case {
        Vec2 p;
        bool inside;
    };
    // Margin 150 on 1080 x 1920 leaves 150 < x < 930 and 150 < y < 1770, with the limits
    // themselves excluded.
    const std::vector<Case> cases = {
        {{540, 960}, true},   {{150, 960}, false},   {{150.01f, 960}, true},
        {{930, 960}, false},  {{929.9f, 960}, true}, {{540, 150}, false},
        {{540, 1770}, false}, {{-5, -5}, false},     {{2000, 3000}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(ScreenEdges::inside(c.p, 1080, 1920, 150), c.inside);
    }
}

TEST(ScreenEdges, ClampKeepsDepthAndCentresOnAxesTooShortForTheMargin) {
    // x rises to 150 and y drops to 1920 - 150 = 1770, while z passes through.
    EXPECT_EQ(ScreenEdges::clamp(Vec3(-40, 5000, -7), 1080, 1920, 150), Vec3(150, 1770, -7));
    EXPECT_EQ(ScreenEdges::clamp(Vec3(600, 700, 2), 1080, 1920, 150), Vec3(600, 700, 2));
    // On a width of 200 the limits cross, 150 against 50, so x becomes the centre, 100; y still
    // clamps to 150.
    EXPECT_EQ(ScreenEdges::clamp(Vec2(10, 10), 200, 1920, 150), Vec2(100, 150));
}

TEST(ScreenEdges, TheEngineScreenIsUsedWhenNoSizeIsGiven) {
    engine::Engine e;  // headless: 1080 x 1920
    // 1000 lies beyond 1080 - 150 = 930.
    EXPECT_FALSE(ScreenEdges::inside(Vec2(1000, 960), 150));
    EXPECT_EQ(ScreenEdges::clamp(Vec3(1000, 2000, 1), 150), Vec3(930, 1770, 1));
}

}  // namespace
