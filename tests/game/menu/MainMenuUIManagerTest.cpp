// The menu's screen: what a first start shows, the tabs, the settings toggles, the notice.

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menu/MenuFixture.h"
#include "platform/Haptics.h"
#include "platform/RecordingHaptics.h"

namespace {

using menutest::MenuFixture;

// Opens the main menu and checks its screen through the dump, the public members of the UI manager
// and the stored values. The tests follow one pattern: write to the store, open the scene, tap by
// script and compare sprites, texts and flags. Opening again loads the scene afresh on the same
// store, which is how the tests see what lasts between visits. The last test lays the menu out at
// several sizes and compares the rectangles of named objects.
class MainMenuScreenTest : public MenuFixture {};

TEST_F(MainMenuScreenTest, AFirstStartShowsLevelOneNoDiamondsAndBothTogglesOn) {
    open();
    nlohmann::json d = dump();
    EXPECT_EQ(d["scene"], 1);
    EXPECT_EQ(d["tab"], "home");
    EXPECT_EQ(d["levelText"], "1");
    EXPECT_FLOAT_EQ(d["levelBar"].get<float>(), 0.0065f);
    EXPECT_EQ(d["balance"], 0);
    EXPECT_EQ(ui().GemText->text(), "0");
    EXPECT_EQ(d["settingsOpen"], false);
    EXPECT_EQ(d["haptic"], 1);
    EXPECT_EQ(d["sound"], 1);
    EXPECT_EQ(d["challenges"].size(), 14u);
}

TEST_F(MainMenuScreenTest, StoredProgressFillsTheBarAndClampsItFull) {
    // The stored number counts from 0, so 200 reads as level 201, and the bar stops at 1 however
    // far the player has come.
    store().setInt("currentLevelText", 200);
    store().setInt("totalDiamond", 1234);
    open();
    EXPECT_EQ(ui().LevelText->text(), "201");
    EXPECT_EQ(ui().GemText->text(), "1234");
    EXPECT_FLOAT_EQ(ui().LevelBarFG->fillAmount(), 1.0f);
}

TEST_F(MainMenuScreenTest, ReturningFromAChallengeOpensTheMapOnceAndClearsTheFlag) {
    store().setInt("ComeFromChallenge", 1);
    open();
    EXPECT_EQ(dump()["tab"], "challenge");
    EXPECT_FALSE(ui().panel->activeSelf());
    EXPECT_FALSE(ui().LevelBar->activeSelf());
    // The default 7 tells a stored 0 from a missing key: the flag is set back to 0, not deleted.
    EXPECT_EQ(store().getInt("ComeFromChallenge", 7), 0);
    // A second load on the same store finds the flag cleared and starts on the home tab.
    open();
    EXPECT_EQ(dump()["tab"], "home");
}

TEST_F(MainMenuScreenTest, PressingTheActiveTabAgainChangesNothing) {
    open();
    // The second tap lands on a tab that is already open; if tabs worked as toggles it would
    // switch back.
    ASSERT_TRUE(script("tap ChallengeTab\ntap ChallengeTab\n"));
    EXPECT_EQ(dump()["tab"], "challenge");
    EXPECT_EQ(ui().challengeButton->sprite, ui().challengeSelected);
    EXPECT_EQ(ui().homeButton->sprite, ui().home);
    EXPECT_FALSE(ui().LevelBar->activeSelf());
    ASSERT_TRUE(script("tap HomeTab\ntap HomeTab\n"));
    EXPECT_EQ(dump()["tab"], "home");
    EXPECT_EQ(ui().homeButton->sprite, ui().homeSelected);
    EXPECT_EQ(ui().challengeButton->sprite, ui().challenge);
    EXPECT_TRUE(ui().LevelBar->activeSelf());
}

TEST_F(MainMenuScreenTest, TogglesStoreTheirStateAndOnlySwitchingHapticsOnPlaysOne) {
    // The test keeps its own hold on the recorder so that it can count what was played through the
    // platform's haptics.
    auto haptics = std::make_shared<platform::RecordingHaptics>();
    platform::Haptics::reset();
    platform::Haptics::setBackend(haptics);
    open();
    // The 20 frames give the settings panel time to open before its buttons are tapped.
    ASSERT_TRUE(script("tap SettingsButton\nframes 20\n"));
    EXPECT_EQ(dump()["settingsOpen"], true);
    // Counted after the panel is open, so that nothing played on the way there affects the
    // comparison.
    size_t before = haptics->played().size();
    ASSERT_TRUE(script("tap HapticButton\n"));
    // Switching off must be silent; only switching on again adds one.
    EXPECT_EQ(haptics->played().size(), before);
    EXPECT_EQ(store().getInt("hapticStatus", 1), 0);
    EXPECT_EQ(ui().hapticIcon->sprite, "vibrationOff");
    ASSERT_TRUE(script("tap HapticButton\n"));
    EXPECT_EQ(haptics->played().size(), before + 1);
    ASSERT_TRUE(script("tap SoundButton\n"));
    EXPECT_EQ(store().getInt("soundStatus", 1), 0);
    EXPECT_TRUE(e->module<engine::AudioSystem>().paused());
    EXPECT_EQ(dump()["sound"], 0);
    ASSERT_TRUE(script("tap SettingsButton\n"));
    EXPECT_EQ(dump()["settingsOpen"], false);
    // The backend is static and would outlast the fixture, so the recorder is let go here.
    platform::Haptics::reset();
}

TEST_F(MainMenuScreenTest, TheNoticeCalledAgainRestartsFromTheBottomFullyVisible) {
    open();
    ui().MakeAdNotReadyAlert();
    engine::Text& notice = *ui().adnotready;
    // Partway through, the notice has begun to fade and rise; without this check a notice that
    // never moved would pass the restart below.
    e->runFrames(60);
    EXPECT_LT(notice.color().a, 0.9f);
    EXPECT_GT(notice.transform().localPosition().y, 50.0f);
    ui().MakeAdNotReadyAlert();
    // No frame runs between the call and these checks, so the restart has to take effect within
    // the call itself.
    EXPECT_FLOAT_EQ(notice.color().a, 1.0f);
    EXPECT_FLOAT_EQ(notice.transform().localPosition().y, 0.0f);
    // By 125 frames the run is over: the text has risen the full 150 and is fully transparent.
    e->runFrames(125);
    EXPECT_NEAR(notice.color().a, 0.0f, 1e-3);
    EXPECT_NEAR(notice.transform().localPosition().y, 150.0f, 1e-3);
}

TEST_F(MainMenuScreenTest, PlayLoadsTheNormalLevel) {
    open();
    ASSERT_TRUE(script("tap PlayButton\nframes 2\n"));
    EXPECT_EQ(e->activeSceneIndex(), scenes::SceneCatalog::kNormalLevel);
}

}  // namespace

namespace {

// The row of dots, the title and the subtitle stand clear below the top band and above the level
// card on every screen shape; the dots once sat right on the band's edge.
TEST_F(MainMenuScreenTest, TheTitleBlockStandsClearOfTheTopBandAndTheLevelCard) {
    const struct {
        int w, h;
    } sizes[] = {{540, 960}, {720, 1600}, {768, 1024}, {1280, 720}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        hb.setScreenSize(s.w, s.h);
        // The scene is loaded again for each size, after the size is set, so no layout carries
        // over from the one before.
        open();
        auto rectOf = [&](const char* name) {
            engine::GameObject* o = e->findObject(name);
            EXPECT_NE(o, nullptr) << name;
            // A missing object is reported by the expectation above and yields an empty rectangle,
            // because a fatal assertion cannot be used in a function that returns a value.
            return o ? o->getComponent<engine::RectTransform>()->screenRect() : engine::Rect{};
        };
        const float bandBottom = rectOf("TopBand").yMin();
        const float cardTop = rectOf("LevelCard").yMax();
        // A gap a finger's breadth wide on the reference, scaled like the rest of the menu.
        const float gap = 0.01f * static_cast<float>(s.h);
        for (const char* name : {"Dot0", "Dot4", "Title", "Subtitle"}) {
            const engine::Rect r = rectOf(name);
            // Y grows upwards, so the block's upper edge must stay below the band and its lower
            // edge above the card, each by 1% of the height: 16 pixels on a screen 1600 high.
            EXPECT_LE(r.yMax(), bandBottom - gap) << name << " touches the top band";
            EXPECT_GE(r.yMin(), cardTop + gap) << name << " touches the level card";
        }
    }
}

}  // namespace
