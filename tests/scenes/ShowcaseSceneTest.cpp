// The gameplay kit's showcase scene, built from the shipped content and driven with touches:
// stations switch with their buttons and only the selected one runs, the runner and the dragger
// act on the real play controller, and its dump reports what a script needs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/resources/ContentError.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WorldText.h"
#include "game/board/BoardFraming.h"
#include "game/level/GameManager.h"
#include "scenes/LevelLoader.h"
#include "scenes/SceneCatalog.h"
#include "scenes/showcase/ShowcaseScene.h"
#include "scenes/showcase/ShowcaseStations.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec2;
using Json = scenes::ShowcaseStations::Json;
using scenes::SceneCatalog;

// Each test gets a freshly built engine with the showcase scene loaded. Touches go in through
// `hb`, and results are read back through the scene's own dump or the shared game manager. Members
// are destroyed in reverse order, so `e` would go before the backend it points to even without
// TearDown.
struct Showcase : testing::Test {
    testsupport::TempDir dir{"showcase"};
    backend::HeadlessBackend hb;
    std::unique_ptr<engine::Engine> e;

    void SetUp() override {
        // The store opens on an empty temporary directory before the engine exists, so no progress
        // from another test can reach the scene.
        engine::PrefStore::open(dir.path());
        // A fixed seed, set before the scene is built, makes random draws repeat from run to run.
        engine::Random::seed(5);
        e = std::make_unique<engine::Engine>(&hb);
        SceneCatalog::registerAll(*e);
        e->loadScene(SceneCatalog::kShowcase);
        e->runFrames(3);
    }
    void TearDown() override {
        // The engine goes first, while the store is still open, so that anything it does on the
        // way out still finds the store there.
        e.reset();
        engine::PrefStore::close();
    }

    // Looks the component up on every call instead of keeping a pointer, so it keeps working after
    // a test loads the scene again.
    Json dump() { return e->findFirst<scenes::ShowcaseStations>()->dump(); }
    // Returns a copy taken at this moment. A test that runs more frames has to ask again to see
    // the change.
    Json piece(const char* station, const char* name) { return dump()["pieces"][station][name]; }
    // The axis is an index into the position array: 0 for x, 1 for y, 2 for z.
    float at(const char* station, const char* name, int axis) {
        return piece(station, name)["position"][axis].get<float>();
    }
    // A finger on the button's face, as a player taps it.
    void tap(const std::string& name) {
        engine::Button* b = e->module<engine::UiSystem>().findControl(name);
        // A fatal assertion leaves this helper and not the test that called it, so a missing
        // button shows up here first and may cause later failures in the same test.
        ASSERT_NE(b, nullptr) << name;
        const Vec2 c = b->gameObject().getComponent<engine::RectTransform>()->screenRect().center();
        // The press gets a frame of its own before the release, so the UI sees the finger down and
        // then up. The two frames after it let the click take effect before the caller reads a
        // dump.
        hb.press(c);
        e->frame();
        hb.release(c);
        e->runFrames(2);
    }
    // The finger covers the whole distance in one jump, then rests at the end point for the given
    // number of frames before it lifts. That hold is the time the piece has to react to the drag.
    void swipe(Vec2 from, Vec2 to, int frames) {
        hb.press(from);
        e->frame();
        hb.move(to);
        e->runFrames(frames);
        hb.release(to);
        e->frame();
    }
};

TEST_F(Showcase, OnlyTheSelectedStationRunsAndItsButtonSelectsIt) {
    Json d = dump();
    EXPECT_EQ(d["scene"], SceneCatalog::kShowcase);
    EXPECT_EQ(d["station"], "runner");
    const Json keys = d["stations"];
    // With a single station, the check below that the others are inactive would have nothing to
    // compare.
    ASSERT_GE(keys.size(), 2u);
    for (const Json& key : keys) {
        SCOPED_TRACE(key.get<std::string>());
        tap("Station_" + key.get<std::string>());
        e->runFrames(90);  // past the camera's blend
        d = dump();
        EXPECT_EQ(d["station"], key);
        for (const Json& other : keys) {
            // Exactly the station whose key was tapped may be active, so this checks both that the
            // new one was switched on and that the previous one was switched off.
            EXPECT_EQ(d["pieces"][other.get<std::string>()]["active"].get<bool>(), other == key);
        }
        // The live camera is found by name, so a station's camera object has to be called "Camera
        // " followed by the station's key.
        EXPECT_EQ(d["view"]["live"], "Camera " + key.get<std::string>());
        EXPECT_FALSE(d["view"]["blending"].get<bool>());
    }
    EXPECT_EQ(d["state"], "NotStarted") << "taps on the station buttons start nothing";
}

TEST_F(Showcase, TheRunnerSteersWithASwipeStartsTheLevelAndTheCameraShakesAndSettles) {
    // Read before the swipe, because the runner starts to move forward once the level starts.
    const float z0 = at("runner", "runner", 2);
    // A drag of 100 pixels to the right at constant height, held for 40 frames. The sideways
    // result has to land above 0.5 and no further than 2.2.
    swipe(Vec2(540, 900), Vec2(640, 900), 40);
    EXPECT_EQ(dump()["state"], "Started");
    EXPECT_EQ(game::GameManager::Instance->_gameState, game::GameState::Started);
    EXPECT_GT(at("runner", "runner", 0), 0.5f) << "a swipe to the right steers right";
    EXPECT_LE(at("runner", "runner", 0), 2.2f);
    EXPECT_GT(at("runner", "runner", 2), z0 + 2.0f) << "it runs forward";
    EXPECT_GT(at("runner", "camera", 0), 0.1f) << "the camera follows sideways";

    tap("ShakeButton");
    // The content sets shakeIntensity to 7, and tap runs two more frames after the release, so the
    // amplitude may already have dropped a little. Hence a range instead of an exact 7.
    const float amp = piece("runner", "camera")["shakeAmplitude"].get<float>();
    EXPECT_GT(amp, 5.0f);
    EXPECT_LE(amp, 7.0f);
    e->runFrames(40);
    // Compared with exactly zero: the shake has to end, not just become very small.
    EXPECT_EQ(piece("runner", "camera")["shakeAmplitude"].get<float>(), 0.0f);
}

TEST_F(Showcase, TheDraggerMovesTheLevelsPlayerAtMostItsReachWhileTheRunnerRests) {
    tap("Station_drag");
    e->runFrames(90);
    // Taken after the switch has settled, so any later change would mean the runner still moves
    // while another station is selected.
    const float runnerZ = at("runner", "runner", 2);
    ASSERT_EQ(game::GameManager::Instance->player->name(), "Player");
    swipe(Vec2(540, 900), Vec2(900, 1300), 30);
    EXPECT_EQ(dump()["state"], "Started");
    const float x = at("drag", "player", 0);
    // The player's height is measured from 1.0, so x and y together give its offset from the point
    // the reach is measured from.
    const float y = at("drag", "player", 1) - 1.0f;
    // The drag of 360 pixels right and 400 up asks for more than the player may travel. The offset
    // is cut to length 1.2 while keeping its direction, which is why both parts must also be
    // positive.
    EXPECT_NEAR(std::sqrt(x * x + y * y), 1.2f, 1e-3f);
    EXPECT_GT(x, 0.0f);
    EXPECT_GT(y, 0.0f);
    EXPECT_EQ(at("runner", "runner", 2), runnerZ) << "the runner's station is off";
    // The followers ease towards their targets, so they get 300 frames to arrive. The x read above
    // still holds because the finger is already up.
    e->runFrames(300);
    EXPECT_NEAR(at("drag", "shadow", 0), x, 0.05f) << "the shadow follows";
    EXPECT_FLOAT_EQ(at("drag", "shadow", 1), -0.48f) << "at its locked height";
    EXPECT_NEAR(at("drag", "buddy", 0), x + 1.6f, 0.05f) << "the buddy keeps its offset";
}

TEST_F(Showcase, TheSlingshotBallFliesThroughTheDotsShownWhileAiming) {
    tap("Station_slingshot");
    e->runFrames(60);
    hb.press(Vec2(540, 960));
    e->frame();
    hb.move(Vec2(380, 700));  // pulled down and left: the shot goes up and right
    e->runFrames(5);
    // Copied before the release, since the preview is hidden as soon as the shot goes off and the
    // dots are needed for the comparison below.
    const Json preview = piece("slingshot", "preview");
    ASSERT_TRUE(preview["shown"].get<bool>());
    ASSERT_GE(preview["dots"].size(), 6u);
    hb.release(Vec2(380, 700));
    e->frame();
    EXPECT_FALSE(piece("slingshot", "preview")["shown"].get<bool>()) << "hidden once shot";
    std::vector<engine::Vec3> path;
    for (int i = 0; i < 60; ++i) {
        // The position is stored before the frame runs, so the path begins where the ball stands
        // right after the shot.
        const Json p = piece("slingshot", "ball")["position"];
        path.emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
        e->frame();
    }
    // Still in flight after 60 frames, so all the recorded positions belong to the flight and none
    // to a ball that has been put back.
    EXPECT_TRUE(piece("slingshot", "ball")["flying"].get<bool>());
    for (size_t i = 0; i < 6; ++i) {
        const Json& dot = preview["dots"][i];
        const engine::Vec3 d(dot[0].get<float>(), dot[1].get<float>(), dot[2].get<float>());
        // Starts far above any real distance, so the first recorded position replaces it. What
        // counts is the distance to the recorded positions, not to the lines between them, so a
        // dot must lie within 0.05 of where the ball was on some frame.
        float nearest = 1e9f;
        for (const engine::Vec3& p : path) {
            nearest = std::min(nearest, engine::length(p - d));
        }
        EXPECT_LT(nearest, 0.05f) << "dot " << i;
    }
    EXPECT_GT(path.back().x, path.front().x + 1.0f);
}

TEST_F(Showcase, TheSpawnerKeepsAboutAHundredBallsOutAndTheyAllGoBackWhenItIsLeft) {
    tap("Station_spawner");
    // Long enough for spawning and the kill zone to balance. Without balls being taken back the
    // count would keep growing past the upper limit.
    e->runFrames(300);
    const Json balls = piece("spawner", "balls");
    EXPECT_TRUE(balls["spawning"].get<bool>());
    EXPECT_GT(balls["out"].get<int>(), 80);
    EXPECT_LT(balls["out"].get<int>(), 140) << "the kill zone takes them back";
    tap("Station_runner");
    // Read straight after the tap, with just its few frames in between: the balls are returned by
    // the switch itself and not by falling into the kill zone.
    EXPECT_EQ(piece("spawner", "balls")["out"].get<int>(), 0) << "none left falling elsewhere";
    EXPECT_FALSE(piece("spawner", "balls")["spawning"].get<bool>());
}

TEST_F(Showcase, TheTowerFiresOnlyOnceTheLevelHasStartedAndFasterWithEachLevel) {
    tap("Station_tower");
    e->runFrames(180);
    EXPECT_EQ(piece("tower", "tower")["shots"].get<int>(), 0) << "the level has not started";
    tap("StartLevelButton");
    EXPECT_EQ(dump()["state"], "Started");
    e->runFrames(240);
    const int shots = piece("tower", "tower")["shots"].get<int>();
    // 240 frames are about four seconds, and at 0.9 seconds a shot that gives around four shots.
    // Asking for three leaves room for the tower to find its first target.
    EXPECT_GE(shots, 3);
    EXPECT_FLOAT_EQ(piece("tower", "tower")["fireTime"].get<float>(), 0.9f);
    for (int level = 1; level <= 3; ++level) {
        tap("TowerLevelButton");
        EXPECT_EQ(piece("tower", "tower")["level"].get<int>(), level);
    }
    // Three levels bring the fire time from 0.9 down to 0.6, which is 0.1 a level on average.
    EXPECT_NEAR(piece("tower", "tower")["fireTime"].get<float>(), 0.6f, 1e-5f);
    e->runFrames(600);
    int deaths = 0;
    // Both loops below read this one copy, and no frame runs before the tower's own list is read,
    // so the count of dead targets and the list describe the same moment.
    const Json targets = piece("tower", "targets")["list"];
    for (const Json& t : targets) {
        deaths += t["deaths"].get<int>();
    }
    EXPECT_GE(deaths, 2) << "targets die after their hits and stand up again";
    int dead = 0;
    for (const Json& t : targets) {
        dead += t["dead"].get<bool>() ? 1 : 0;
    }
    // There are three targets. With one of them down the list must hold two; a target entered
    // again on standing up, without having been removed, would make it too long.
    EXPECT_EQ(piece("tower", "tower")["targets"].get<int>(), 3 - dead)
        << "each live target is in the list once";
}

TEST_F(Showcase, UpgradesArePaidWithTheLevelsDiamondsAtDoublingPrices) {
    tap("Station_upgrade");
    tap("BuyUpgradeButton");
    Json u = piece("upgrade", "upgrade");
    EXPECT_EQ(u["level"], 0);
    // `refused` counts the failed purchases, so it reads 1 here and 2 after the last attempt at
    // the end of the test.
    EXPECT_EQ(u["refused"], 1) << "nothing to pay with";
    for (int i = 0; i < 3; ++i) {
        tap("EarnDiamondsButton");
    }
    // Three taps at 5 diamonds each. That pays exactly for the first two levels, 5 + 10 = 15, and
    // leaves nothing towards the third, which costs 20.
    EXPECT_EQ(dump()["collected"], 15);
    tap("BuyUpgradeButton");
    tap("BuyUpgradeButton");
    u = piece("upgrade", "upgrade");
    EXPECT_EQ(u["level"], 2);
    EXPECT_EQ(u["price"], 20);
    EXPECT_EQ(dump()["collected"], 0) << "5 and then 10 paid";
    // The dump and the game manager must agree, which shows that the upgrade spends the level's
    // own diamonds and not a separate balance.
    EXPECT_EQ(game::GameManager::Instance->collectedDiamond, 0);
    tap("BuyUpgradeButton");
    EXPECT_EQ(piece("upgrade", "upgrade")["refused"], 2);
}

TEST_F(Showcase, TheFinalPartsShowTheirMultipliers) {
    tap("Station_final");
    Json parts = piece("final", "parts")["list"];
    ASSERT_EQ(parts.size(), 6u);
    EXPECT_EQ(parts[0]["text"], "1") << "created with the score's own text";
    tap("DoubleScoresButton");
    // The earlier list is a copy from before the tap, so it has to be read again. The first part
    // shows 2 and the sixth 7.
    parts = piece("final", "parts")["list"];
    EXPECT_EQ(parts[0]["text"], "2.0x");
    EXPECT_EQ(parts[5]["text"], "7.0x");
}

TEST_F(Showcase, TheQuestPointerCrossesTheFlagInViewAndPointsFromTheEdgeOtherwise) {
    tap("Station_pointer");
    e->runFrames(90);
    Json p = piece("pointer", "pointer");
    EXPECT_EQ(p["sprite"], "cross");
    // The button is a toggle: this tap turns the view away from the flag and the second one turns
    // it back.
    tap("LookAwayButton");
    e->runFrames(90);
    p = piece("pointer", "pointer");
    EXPECT_TRUE(p["lookingAway"].get<bool>());
    EXPECT_EQ(p["sprite"], "arrow");
    const float x = p["screen"][0].get<float>();
    EXPECT_NEAR(x, 120.0f, 1.0f) << "held the border inside the left edge";
    tap("LookAwayButton");
    e->runFrames(90);
    EXPECT_EQ(piece("pointer", "pointer")["sprite"], "cross");
}

TEST_F(Showcase, ABrokenStationListStopsTheLoadWithTheFieldNamed) {
    const fs::path root = dir.path() / "content";
    // The whole content tree is copied, because the loader takes one root for everything and the
    // shipped file must stay untouched.
    fs::copy(scenes::LevelLoader::contentRoot(), root, fs::copy_options::recursive);
    const fs::path file = root / "scenes" / "showcase.json";
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // `from` is the text to replace, `to` its replacement, and `where` the JSON pointer the error
    // must carry. Indices count from zero, so /stations/1 is the second station.
    struct Case {
        std::string from, to, where;
    } cases[] = {
        {"\"key\": \"drag\"", "\"key\": \"dragon\"", "/stations/1/key"},
        {"\"key\": \"drag\"", "\"key\": \"runner\"", "/stations/1/key"},
        {"\"shakeIntensity\": 7", "\"shakeIntensity\": \"7\"",
         "/stations/0/numbers/shakeIntensity"},
        {"\"buddy\": \"TransformFollower\",", "", "/stations/1/texts/buddy"},
    };
    // The content root is shared by the whole process, so the old one is kept and put back for the
    // tests that follow.
    const fs::path before = scenes::LevelLoader::contentRoot();
    scenes::LevelLoader::setContentRoot(root);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        std::string broken = text;
        const size_t at = broken.find(c.from);
        // Fails if the shipped file no longer holds the text, as the case would otherwise load an
        // unbroken list.
        ASSERT_NE(at, std::string::npos);
        broken.replace(at, c.from.size(), c.to);
        // The temporary stream closes at the end of this statement, so the text is fully written
        // before the load reads it.
        std::ofstream(file) << broken;
        try {
            scenes::ShowcaseScene::load();
            // Reached when the load did not throw, which means the broken list was accepted.
            ADD_FAILURE() << "loaded";
        } catch (const engine::ContentError& err) {
            EXPECT_EQ(err.where(), c.where);
            EXPECT_EQ(err.file(), file);
        }
    }
    scenes::LevelLoader::setContentRoot(before);
}

}  // namespace

// On every screen shape players have, each station's world labels sit in the part of the screen
// the heading and the station band leave free and under none of the controls, and the controls
// lie on the screen apart from each other. A label under a band is a label nobody reads.
TEST_F(Showcase, EveryStationsLabelsAndControlsStayClearOnEveryShape) {
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{540, 960}, {720, 1600}, {768, 1024}, {1280, 720}};
    for (const Size& s : sizes) {
        hb.setScreenSize(s.w, s.h);
        // The scene is loaded again after the size change, so it is built for this screen and
        // starts from the same state each time.
        e->loadScene(SceneCatalog::kShowcase);
        e->runFrames(3);
        const Json keys = dump()["stations"];
        for (const Json& key : keys) {
            SCOPED_TRACE(key.get<std::string>() + " at " + std::to_string(s.w) + "x" +
                         std::to_string(s.h));
            tap("Station_" + key.get<std::string>());
            e->runFrames(150);  // past the camera's blend
            std::vector<engine::Image*> images;
            e->findAll(images);
            // Screen y grows upwards. The free area starts as the whole screen; the heading band
            // then lowers its top to the band's bottom edge, and the station band raises its
            // bottom to that band's top edge.
            float freeTop = static_cast<float>(s.h);
            float freeBottom = 0.0f;
            for (engine::Image* img : images) {
                const std::string& name = img->gameObject().name();
                const engine::Rect r =
                    img->gameObject().getComponent<engine::RectTransform>()->screenRect();
                if (name == "ShowcaseBand") {
                    freeTop = r.y;
                } else if (name == "StationBand") {
                    freeBottom = r.y + r.height;
                }
            }
            ASSERT_LT(freeBottom, freeTop);
            std::vector<game::BoardFraming::Control> controls;
            game::BoardFraming::controls(controls);
            ASSERT_FALSE(controls.empty());
            for (size_t i = 0; i < controls.size(); ++i) {
                const engine::Rect& a = controls[i].rect;
                // Half a pixel of slack on each side absorbs rounding in the layout.
                EXPECT_TRUE(a.x >= -0.5f && a.y >= -0.5f && a.x + a.width <= s.w + 0.5f &&
                            a.y + a.height <= s.h + 0.5f)
                    << controls[i].name << " runs off the screen";
                // Starting at i + 1 compares each pair once and never a control with itself.
                for (size_t j = i + 1; j < controls.size(); ++j) {
                    const engine::Rect& b = controls[j].rect;
                    // The comparisons are strict, so controls that merely touch pass: if one ends
                    // at x = 100 and the next starts there, 100 < 100 is false and they do not
                    // overlap.
                    EXPECT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width &&
                                 a.y < b.y + b.height && b.y < a.y + a.height)
                        << controls[i].name << " lies on " << controls[j].name;
                }
            }
            // The runner's camera travels along a looping track, so the track's labels pass
            // through its view by design; its controls are checked all the same.
            if (key == "runner") {
                continue;
            }
            std::vector<engine::WorldText*> labels;
            e->findAll(labels);
            const engine::Camera* cam = engine::Camera::main();
            ASSERT_NE(cam, nullptr);
            int seen = 0;
            for (engine::WorldText* label : labels) {
                if (label->text().empty()) {
                    continue;
                }
                ++seen;
                // The label's position is projected as a single point, so the checks below are
                // about that point and not the extent of its text. A positive z means it is in
                // front of the camera.
                const engine::Vec3 p = cam->worldToScreenPoint(label->transform().position());
                EXPECT_GT(p.z, 0.0f) << label->text() << " is behind the camera";
                EXPECT_TRUE(p.x > 0.0f && p.x < static_cast<float>(s.w) && p.y > freeBottom &&
                            p.y < freeTop)
                    << label->text() << " at (" << p.x << ", " << p.y << ") is off the free area "
                    << freeBottom << ".." << freeTop;
                for (const auto& c : controls) {
                    EXPECT_FALSE(c.rect.contains(engine::Vec2(p.x, p.y)))
                        << label->text() << " lies under " << c.name;
                }
            }
            // Without this, a station with no labels would pass because the loop had nothing to
            // check.
            EXPECT_GT(seen, 0) << "every station labels its pieces";
        }
    }
}
