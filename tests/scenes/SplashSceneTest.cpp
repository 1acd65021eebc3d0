// The splash scene as the game builds it: its starters, its timer and its title card.

#include "scenes/SplashScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/boot/AnalyticsInit.h"
#include "game/boot/AppEventsInit.h"
#include "game/boot/SplashScene.h"
#include "platform/Analytics.h"
#include "platform/AppEvents.h"
#include "platform/RecordingAnalytics.h"
#include "platform/RemoteConfig.h"
#include "scenes/SceneCatalog.h"

namespace {

using scenes::SceneCatalog;

// Runs the splash scene with the real scene registrations and a recording sink in place of a real
// analytics service, so tests can read which events were sent.
class SplashSceneTest : public testing::Test {
  protected:
    void SetUp() override {
        // The services keep static state that outlives a test, so they are reset before as well as
        // after each one. The journal is set before the splash loads so that it catches the events
        // sent at start-up.
        resetServices();
        platform::Analytics::setSink(journal);
        SceneCatalog::registerAll(e);
    }
    void TearDown() override { resetServices(); }
    static void resetServices() {
        platform::Analytics::reset();
        platform::AppEvents::reset();
        platform::RemoteConfig::reset();
    }
    // Loads the scene and runs one frame, which is where its components get to start. That frame
    // counts towards the splash delay.
    void showSplash() {
        e.loadScene(SceneCatalog::kSplash);
        e.frame();
    }

    std::shared_ptr<platform::RecordingAnalytics> journal =
        std::make_shared<platform::RecordingAnalytics>();
    // Declared before the engine, which takes its address: members are built in this order and
    // destroyed in reverse.
    backend::HeadlessBackend hb;
    engine::Engine e{&hb};
};

TEST_F(SplashSceneTest, StartsBothServicesAndTimesTheWayToTheMenu) {
    showSplash();
    EXPECT_NE(e.findFirst<game::AnalyticsInit>(), nullptr);
    EXPECT_NE(e.findFirst<game::AppEventsInit>(), nullptr);
    EXPECT_TRUE(platform::Analytics::isInitialized());
    EXPECT_TRUE(platform::AppEvents::isInitialized());
    // Exactly one activation, so the starter must not report it twice.
    EXPECT_EQ(journal->ofType("app_activate").size(), 1u);
    game::SplashScene* timer = e.findFirst<game::SplashScene>();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->delay, 1.0f);
    EXPECT_EQ(timer->nextScene, SceneCatalog::kMainMenu);
    EXPECT_EQ(timer->fallbackScene, SceneCatalog::kNormalLevel);
}

TEST_F(SplashSceneTest, GoesToTheMenuAfterASecondEvenWithTimeStopped) {
    bool menuBuilt = false;
    // Registered after registerAll under the menu's index, so reaching the menu just sets the flag
    // instead of building the real scene.
    e.registerScene(SceneCatalog::kMainMenu, "Menu", [&](engine::Scene&) { menuBuilt = true; });
    showSplash();
    // Stopping scaled time shows that the splash counts unscaled time; otherwise it would never
    // leave.
    engine::Time::setScale(0);
    // With the frame run by showSplash this makes sixty, about one second at sixty frames a
    // second, and the menu must not be built yet. The two frames below carry the timer past its
    // delay.
    e.runFrames(59);
    EXPECT_FALSE(menuBuilt);
    e.runFrames(2);
    EXPECT_TRUE(menuBuilt);
    EXPECT_EQ(e.activeSceneIndex(), SceneCatalog::kMainMenu);
    EXPECT_NE(e.findObject("Services"), nullptr) << "the app-events starter stays for the run";
}

// The name and the little board, with its one piece still to place, stay whole on every screen
// shape: nothing of the card hangs off an edge.
TEST_F(SplashSceneTest, TheTitleCardFitsPortraitTabletAndLandscapeScreens) {
    const struct {
        int width, height;
    } screens[] = {{1080, 1920}, {720, 1600}, {768, 1024}, {1280, 720}};
    for (const auto& s : screens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        hb.setScreenSize(s.width, s.height);
        // Loaded again for each size, so the card is laid out for the screen just set.
        showSplash();
        auto* title = e.findObject("Title")->getComponent<engine::Text>();
        EXPECT_EQ(title->text(), "Slot Sort");
        std::vector<engine::Image*> images;
        e.findAll(images);
        int slots = 0, pieces = 0;
        for (engine::Image* img : images) {
            const std::string& name = img->gameObject().name();
            // Counts the slots' own images and leaves out the well and piece images that share the
            // prefix, so a slot adds one and not three.
            slots += name.rfind("LogoSlot", 0) == 0 && name.find("Well") == std::string::npos &&
                     name.find("Piece") == std::string::npos;
            // Any name ending in "Piece" counts, whether the piece sits in a slot or is loose. The
            // length check comes first, so the subtraction cannot wrap on a short name.
            pieces += name.size() > 5 && name.compare(name.size() - 5, 5, "Piece") == 0;
            if (name.rfind("Glow", 0) == 0) {
                continue;  // the light behind may spread past the edges
            }
            engine::Rect r = img->gameObject().getComponent<engine::RectTransform>()->screenRect();
            EXPECT_GE(r.xMin(), 0.0f) << name;
            EXPECT_GE(r.yMin(), 0.0f) << name;
            EXPECT_LE(r.xMax(), static_cast<float>(s.width)) << name;
            EXPECT_LE(r.yMax(), static_cast<float>(s.height)) << name;
        }
        // The exact counts also make sure the edge checks above had a complete card to look at.
        EXPECT_EQ(slots, 6);
        EXPECT_EQ(pieces, 6) << "five in their slots and the one on its way";
    }
}

}  // namespace
