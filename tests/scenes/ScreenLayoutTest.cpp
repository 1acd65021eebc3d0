// Every shipped level and a sweep of generated boards, on the screen shapes players have (tall
// and short phones, a tablet, a landscape window), read through the scenario dump as a script
// would: once the start overlay is gone every slot and piece lies on the screen and under no
// control, every control lies on the screen, and the end panels keep their buttons whole and
// apart.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/ControlLocator.h"
#include "app/ScenarioDump.h"
#include "engine/ui/UiSystem.h"
#include "game/level/LevelManager.h"
#include "platform/ads/AdStage.h"
#include "scenes/LevelHarness.h"

namespace {

using Json = nlohmann::json;
using scenes_test::LevelRun;
using scenes_test::Pick;

struct Screen {
    int w, h;
    const char* name;
};
const Screen kScreens[] = {{1080, 1920, "9x16"},
                           {720, 1600, "9x20"},
                           {1080, 2400, "9x20_hd"},
                           {1536, 2048, "3x4"},
                           {1280, 720, "landscape"}};

// The generated boards of every kind up to the deepest the progression reaches.
constexpr int kDeepest = 8;

struct Case {
    Pick pick;
    Screen screen;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.pick.label << " at " << c.screen.w << "x" << c.screen.h;
}

std::vector<Case> allCases() {
    std::vector<Case> out;
    for (const Pick& p : scenes_test::shippedLevels(2, kDeepest)) {
        for (const Screen& s : kScreens) {
            out.push_back({p, s});
        }
    }
    return out;
}

struct Box {
    double x, y, w, h;
};

Box box(const Json& r) {
    return {r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>()};
}

std::string text(const Box& b) {
    return "[" + std::to_string(static_cast<int>(b.x)) + ", " +
           std::to_string(static_cast<int>(b.y)) + ", " + std::to_string(static_cast<int>(b.w)) +
           ", " + std::to_string(static_cast<int>(b.h)) + "]";
}

// Half a pixel of slack for the rounding of projected corners.
bool inside(const Box& b, const Screen& s) {
    return b.x >= -0.5 && b.y >= -0.5 && b.x + b.w <= s.w + 0.5 && b.y + b.h <= s.h + 0.5;
}

bool overlap(const Box& a, const Box& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class ScreenLayout : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        const Case& c = GetParam();
        ASSERT_GE(c.pick.list, 0) << c.pick.label << " is in no custom level list";
        run = std::make_unique<LevelRun>(c.pick, c.screen.w, c.screen.h);
        ASSERT_NE(run->board(), nullptr);
        ASSERT_TRUE(run->board()->built());
    }

    Json dump() { return Json::parse(app::ScenarioDump::state(run->engine())); }

    // Presses a named button as a finger would, through the same locator `tap` uses.
    void tap(const char* name) {
        engine::Vec2 at;
        std::string why;
        ASSERT_NE(
            app::ControlLocator::locate(run->engine().module<engine::UiSystem>(), name, at, why),
            nullptr)
            << why;
        run->input().press(at);
        run->engine().frame();
        run->input().release(at);
        run->engine().runFrames(2);
    }

    void controlsOnScreen(const Json& d) {
        ASSERT_TRUE(d["controls"].is_array());
        for (const Json& c : d["controls"]) {
            Box b = box(c["rect"]);
            EXPECT_TRUE(inside(b, GetParam().screen))
                << c["name"] << " at " << text(b) << " runs off the screen";
        }
    }

    // The buttons of an open panel, and the ones over it, are whole and none lies on another.
    void panelButtonsApart(const Json& d) {
        controlsOnScreen(d);
        std::vector<std::pair<std::string, Box>> buttons;
        for (const Json& c : d["controls"]) {
            std::string name = c["name"];
            if (name.size() > 6 && name.compare(name.size() - 6, 6, "Button") == 0) {
                buttons.emplace_back(name, box(c["rect"]));
            }
        }
        EXPECT_GE(buttons.size(), 3u);
        for (size_t i = 0; i < buttons.size(); ++i) {
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                EXPECT_FALSE(overlap(buttons[i].second, buttons[j].second))
                    << buttons[i].first << " " << text(buttons[i].second) << " lies on "
                    << buttons[j].first << " " << text(buttons[j].second);
            }
        }
    }

    // Every slot and piece on the screen and under no control; at the reference size also a
    // fingertip wide.
    void boardClear(const Json& d) {
        controlsOnScreen(d);
        std::vector<Json> places(d["slots"].begin(), d["slots"].end());
        places.push_back(d["hold"]);
        const Screen& s = GetParam().screen;
        for (size_t i = 0; i < places.size(); ++i) {
            std::string what =
                i + 1 == places.size() ? "the holding slot" : "slot " + std::to_string(i);
            const Json& p = places[i];
            ASSERT_TRUE(p["rect"].is_array()) << what << " is not drawn";
            std::vector<Box> parts{box(p["rect"])};
            if (!p["pieceRect"].is_null()) {
                parts.push_back(box(p["pieceRect"]));
            }
            for (const Box& b : parts) {
                EXPECT_TRUE(inside(b, s)) << what << " at " << text(b) << " runs off the screen";
                for (const Json& c : d["controls"]) {
                    EXPECT_FALSE(overlap(b, box(c["rect"])))
                        << what << " at " << text(b) << " lies under " << c["name"] << " at "
                        << text(box(c["rect"]));
                }
            }
            // Slots stay big enough for a fingertip on the reference phone.
            if (s.w == 1080 && s.h == 1920) {
                EXPECT_GE(box(p["rect"]).w, 100.0) << what << " is too narrow to press";
            }
        }
    }

    std::unique_ptr<LevelRun> run;
};

TEST_P(ScreenLayout, BoardStandsOnTheScreenClearOfEveryControl) {
    tap("StartButton");
    Json d = dump();
    ASSERT_EQ(d["state"], "Started");
    boardClear(d);
}

// The panels do not depend on the board: the first level of each scene is enough.
std::vector<Case> panelCases() {
    std::vector<Case> out;
    for (const Case& c : allCases()) {
        if (c.pick.label == "normal_0" || c.pick.label == "challenge_0") {
            out.push_back(c);
        }
    }
    return out;
}

class EndPanels : public ScreenLayout {};

TEST_P(EndPanels, KeepTheirButtonsWholeAndApart) {
    const Pick& p = GetParam().pick;
    tap("StartButton");
    game::LevelManager::Instance->LevelCompleted();
    run->engine().runFrames(90);  // the panel fades in over a second
    Json win = dump();
    ASSERT_EQ(win["winPanel"], true);
    panelButtonsApart(win);
    bool claim = false;
    for (const Json& c : win["controls"]) {
        claim = claim || c["name"] == "ClaimButton";
    }
    EXPECT_TRUE(claim) << "the multiplier's claim button is not on show";

    run.reset();  // one engine and one store at a time
    run = std::make_unique<LevelRun>(p, GetParam().screen.w, GetParam().screen.h);
    tap("StartButton");
    game::LevelManager::Instance->GameOver();
    run->engine().runFrames(90);
    Json lose = dump();
    ASSERT_EQ(lose["losePanel"], true);
    panelButtonsApart(lose);
}

// Where the tutorial hand goes over one loop, as the box its fingertip sweeps.
Box handSweep(LevelRun& run) {
    engine::Transform& hand = *run.board()->tutorHand;
    engine::Vec2 lo = hand.position().xy(), hi = lo;
    for (int i = 0; i < 70; ++i) {
        run.engine().frame();
        lo = engine::min(lo, hand.position().xy());
        hi = engine::max(hi, hand.position().xy());
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// When the screen changes under a running tutorial, the hand points where a level built for the
// new screen would point it.
TEST(ScreenLayoutHand, FollowsTheBoardWhenTheScreenChanges) {
    Pick p;
    p.generated = true;
    p.depth = 2;
    p.tutorial = true;
    Box tall;
    {
        LevelRun fresh(p, 1080, 2400);
        ASSERT_TRUE(fresh.board()->tutorHand->gameObject().activeInHierarchy());
        tall = handSweep(fresh);
    }
    LevelRun run(p, 1080, 1920);
    Box before = handSweep(run);
    run.input().setScreenSize(1080, 2400);
    run.engine().frame();
    Box after = handSweep(run);
    EXPECT_GT(std::abs(after.y - before.y), 20.0) << "the board did not move on the new screen";
    EXPECT_NEAR(after.x, tall.x, 1.0);
    EXPECT_NEAR(after.y, tall.y, 1.0);
    EXPECT_NEAR(after.w, tall.w, 1.0);
    EXPECT_NEAR(after.h, tall.h, 1.0);
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.pick.label + "_" + info.param.screen.name;
}

class BannerShown : public ScreenLayout {
  protected:
    void SetUp() override {
        platform::ads::AdStage::instance().bannerView().visible = true;
        ScreenLayout::SetUp();
    }
    void TearDown() override { platform::ads::AdStage::instance().reset(); }
};

// A banner advert at the bottom: the controls rise above it and the board stays clear of both.
TEST_P(BannerShown, ControlsAndBoardStandAboveTheBanner) {
    tap("StartButton");
    Json d = dump();
    ASSERT_EQ(d["state"], "Started");
    bool banner = false;
    for (const Json& c : d["controls"]) {
        if (c["name"] == "Banner") {
            banner = true;
            Box b = box(c["rect"]);
            EXPECT_EQ(b.y, 0);
            EXPECT_EQ(b.w, GetParam().screen.w);
            for (const Json& other : d["controls"]) {
                if (other["name"] != "Banner") {
                    EXPECT_FALSE(overlap(b, box(other["rect"])))
                        << other["name"] << " lies under the banner";
                }
            }
        }
    }
    EXPECT_TRUE(banner) << "the banner is not listed";
    boardClear(d);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ScreenLayout, ::testing::ValuesIn(allCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Shipped, EndPanels, ::testing::ValuesIn(panelCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Shipped, BannerShown, ::testing::ValuesIn(panelCases()), caseName);

}  // namespace
