// The game screen of both level scenes, driven by a finger on the controls a person would use:
// each control is there under its name and does what its face says.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/input/Key.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiHit.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UnlockPictures.h"
#include "game/board/ColorBlindHelp.h"
#include "game/interaction/Draggable.h"
#include "game/menu/MainMenuUIManager.h"
#include "game/screen/UIManager.h"
#include "scenes/GameScreen.h"
#include "scenes/LevelHarness.h"
#include "scenes/LevelScene.h"

namespace {

using game::GameState;
using game::UIManager;
using scenes::SceneCatalog;
using scenes_test::LevelRun;
using scenes_test::Pick;

// The same generated board settings serve both level scenes, so a test run over the two differs
// only in the scene.
Pick pickFor(int scene) {
    Pick p;
    p.scene = scene;
    p.generated = true;
    p.challenge = 0;
    return p;
}

engine::UiSystem& ui() {
    return engine::Engine::get().module<engine::UiSystem>();
}

// Read anew on each call because loading a scene replaces the manager, and a reference kept across
// a load would dangle. It needs a level scene to be loaded.
UIManager& screen() {
    return *UIManager::Instance;
}

game::GameManager& play() {
    return *game::GameManager::Instance;
}

// Presses and lifts finger 0 on the centre of the named control's face, after checking that
// the press would reach that control and nothing in front of it.
::testing::AssertionResult tap(LevelRun& run, const std::string& name) {
    engine::Button* b = ui().findControl(name);
    if (!b) {
        return ::testing::AssertionFailure() << name << " is not an active control";
    }
    engine::Vec2 at = b->target()->rectTransform().screenRect().center();
    std::vector<engine::UiHit> hits;
    ui().raycast(at, hits);
    bool reaches = false;
    // The front hit may be an icon or label inside the button, so the walk climbs its parents
    // looking for the button itself. With no hits the loop doesn't run, and the tap is reported as
    // covered.
    for (const engine::Transform* t = hits.empty() ? nullptr : &hits[0].graphic->transform(); t;
         t = t->parent()) {
        reaches = reaches || t == &b->transform();
    }
    if (!reaches) {
        return ::testing::AssertionFailure() << name << " is covered at " << at.x << ", " << at.y;
    }
    // Press and release each get a frame of their own, so the UI sees the finger down and then up.
    run.input().press(at);
    run.engine().frame();
    run.input().release(at);
    run.engine().frame();
    return ::testing::AssertionSuccess();
}

// A failed ASSERT in a helper leaves only the helper. The calling test is marked as failed but
// goes on, which holds for openSettings too.
void startLevel(LevelRun& run) {
    ASSERT_TRUE(tap(run, "StartButton"));
}

// Starts the level and then wins it with the D key instead of solving the board.
void winLevel(LevelRun& run) {
    startLevel(run);
    run.input().key(engine::Key::D);
    run.engine().runFrames(75);  // the panel's fade-in
}

// Loses through the level manager, then waits as long as winLevel does, so that the panel's
// buttons can be tapped.
void loseLevel(LevelRun& run) {
    startLevel(run);
    game::LevelManager::Instance->GameOver();
    run.engine().runFrames(75);
}

void openSettings(LevelRun& run) {
    ASSERT_TRUE(tap(run, "SettingsButton"));
    // Gives the drawer time to unfold, so the switches inside it are at their full size when a
    // test aims at them.
    run.engine().runFrames(30);
}

// The drawer opens and closes by its vertical scale: 1 is fully open and 0 fully closed.
float drawerHeight() {
    return screen().settingsArea->transform().localScale().y;
}

// What the switch's row says about its state.
std::string stateOf(const engine::Ref<engine::Image>& icon) {
    // The label isn't under the icon but beside it, so the search goes up to the icon's parent and
    // down again. If the icon, label or text is missing, a readable placeholder comes back and the
    // comparison fails with it instead of crashing.
    engine::Transform* pill = icon ? icon->transform().parent()->find("State/StateText") : nullptr;
    auto* text = pill ? pill->gameObject().getComponent<engine::Text>() : nullptr;
    return text ? text->text() : "(no state)";
}

// A control, what to do before tapping it, and what a tap on it must change.
struct Case {
    // Also used as the end of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* control;
    // May be null when the control can be tapped as soon as the level is loaded.
    std::function<void(LevelRun&)> before;
    // Gets the screen manager as it was before the tap, which lets a check tell a reloaded scene
    // from one that merely changed.
    std::function<void(LevelRun&, const engine::Ref<UIManager>& old)> after;
};

// GoogleTest finds this by its name and argument type and prints the control's name for a failing
// case instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.control;
}

void reloads(LevelRun& run, const engine::Ref<UIManager>& old) {
    // The load takes effect during a later frame than the tap. Afterwards the old reference must
    // be empty, since its object went with the old scene, and a new manager must be there with a
    // level not yet started.
    run.engine().frame();
    EXPECT_FALSE(old) << "the level scene was not loaded again";
    ASSERT_TRUE(UIManager::Instance);
    EXPECT_EQ(play()._gameState, GameState::NotStarted);
}

// Each row runs on a fresh level in both scenes, so nine rows make eighteen tests and no row
// depends on another.
const Case kCases[] = {
    {"StartButton", nullptr,
     [](LevelRun&, const engine::Ref<UIManager>&) {
         EXPECT_EQ(play()._gameState, GameState::Started);
         EXPECT_FALSE(screen().mainMenu->activeSelf());
     }},
    {"SettingsButton", nullptr,
     [](LevelRun& run, const engine::Ref<UIManager>&) {
         run.engine().runFrames(30);
         EXPECT_TRUE(screen().settingsOpen());
         EXPECT_NEAR(drawerHeight(), 1.0f, 1e-4f);
         // Reachable before the start, and it does not start the level.
         EXPECT_EQ(play()._gameState, GameState::NotStarted);
         ASSERT_TRUE(tap(run, "SettingsButton"));
         run.engine().runFrames(30);
         EXPECT_FALSE(screen().settingsOpen());
         // Once opened, a closed drawer stays active and is only flattened to a height of 0. Its
         // active flag therefore doesn't tell whether it is open.
         EXPECT_TRUE(screen().settingsArea->activeSelf());
         EXPECT_NEAR(drawerHeight(), 0.0f, 1e-4f);
     }},
    {"HapticButton", openSettings,
     [](LevelRun&, const engine::Ref<UIManager>&) {
         // The default of -1 tells a setting that was never written from one written as 0.
         EXPECT_EQ(engine::PrefStore::current().getInt("hapticStatus", -1), 0);
         EXPECT_EQ(screen().hapticIcon->sprite, "vibrationOff");
         EXPECT_EQ(stateOf(screen().hapticIcon), "OFF");
         // The neighbouring switch must keep its state, which shows the tap changed one row only.
         EXPECT_EQ(stateOf(screen().soundIcon), "ON");
     }},
    {"SoundButton", openSettings,
     [](LevelRun&, const engine::Ref<UIManager>&) {
         EXPECT_EQ(engine::PrefStore::current().getInt("soundStatus", -1), 0);
         EXPECT_EQ(screen().soundIcon->sprite, "soundOff");
         EXPECT_EQ(stateOf(screen().soundIcon), "OFF");
     }},
    {"ColorBlindButton",
     [](LevelRun& run) {
         // Read while the drawer is still hidden: the label must be right from the start, not just
         // after the drawer has been opened.
         EXPECT_EQ(stateOf(screen().colorBlindIcon), "OFF");
         openSettings(run);
     },
     [](LevelRun&, const engine::Ref<UIManager>&) {
         EXPECT_EQ(engine::PrefStore::current().getInt("colorBlindStatus", -1), 1);
         EXPECT_EQ(stateOf(screen().colorBlindIcon), "ON");
         ASSERT_TRUE(game::ColorBlindHelp::instance);
         EXPECT_TRUE(game::ColorBlindHelp::instance->shown());
     }},
    {"RestartLevelButton", startLevel, reloads},
    {"NextButton", winLevel, reloads},
    {"RestartButton", loseLevel, reloads},
    {"ReviveButton", loseLevel,
     [](LevelRun&, const engine::Ref<UIManager>&) {
         // No advert network answers in tests: the notice shows and the level stays lost.
         EXPECT_TRUE(play().adnotready->activeSelf());
         // The loss stays on screen: without an advert the tap must not bring the level back.
         EXPECT_TRUE(screen().losePanel->activeSelf());
         EXPECT_EQ(play()._gameState, GameState::GameOver);
     }},
};

class ScreenControl : public ::testing::TestWithParam<std::tuple<int, Case>> {};

TEST_P(ScreenControl, TapDoesWhatTheControlSays) {
    const auto& [scene, c] = GetParam();
    LevelRun run(pickFor(scene));
    if (c.before) {
        c.before(run);
    }
    // Taken just before the tap. This reference goes empty when its object is destroyed, which is
    // what the reload check relies on.
    engine::Ref<UIManager> old = UIManager::Instance;
    ASSERT_TRUE(tap(run, c.control));
    c.after(run, old);
}

// Combines both scenes with the whole table, so a new row is tested in each scene without further
// changes.
INSTANTIATE_TEST_SUITE_P(
    BothScenes, ScreenControl,
    ::testing::Combine(::testing::Values(SceneCatalog::kNormalLevel, SceneCatalog::kChallengeLevel),
                       ::testing::ValuesIn(kCases)),
    [](const ::testing::TestParamInfo<std::tuple<int, Case>>& info) {
        // Gives names such as normal_StartButton. The prefix keeps them unique, as the same
        // control appears once for each scene.
        return std::string(std::get<0>(info.param) == SceneCatalog::kNormalLevel ? "normal_"
                                                                                 : "challenge_") +
               std::get<1>(info.param).control;
    });

class ScreenScene : public ::testing::TestWithParam<int> {};

TEST_P(ScreenScene, PanelsStartHiddenAndAnyTapOnTheBoardStarts) {
    LevelRun run(pickFor(GetParam()));
    EXPECT_FALSE(screen().winPanel->activeSelf());
    EXPECT_FALSE(screen().losePanel->activeSelf());
    EXPECT_FALSE(screen().settingsArea->activeSelf());
    EXPECT_TRUE(screen().mainMenu->activeInHierarchy());
    // A bare point on the screen, not the centre of a named control, as the overlay should take a
    // tap wherever it lands.
    engine::Vec2 board(540, 1100);
    run.input().press(board);
    run.engine().frame();
    run.input().release(board);
    run.engine().frame();
    EXPECT_EQ(play()._gameState, GameState::Started);
}

TEST_P(ScreenScene, APressOnTheStartOverlayIsNotAPickUp) {
    LevelRun run(pickFor(GetParam()));
    // A piece on the board, not the one in the holding slot.
    auto* piece = run.pieces().front()->getComponent<game::Draggable>();
    ASSERT_NE(piece, nullptr);
    engine::Vec2 at = run.screenOf(piece->transform().position());
    run.input().press(at);
    run.engine().frame();
    // Checked while the finger is still down, since lifting it would end a drag and hide a wrong
    // pick-up.
    EXPECT_FALSE(piece->dragging) << "the overlay takes the press";
    run.input().release(at);
    run.engine().frame();
    // The release of that same press is what starts the level. Without it the second press would
    // meet the overlay again.
    ASSERT_EQ(play()._gameState, GameState::Started);
    // Worked out again in case the piece or the view has moved since the first press.
    at = run.screenOf(piece->transform().position());
    run.input().press(at);
    run.engine().frame();
    EXPECT_TRUE(piece->dragging) << "once started, the same press picks the piece up";
    run.input().release(at);
    run.engine().frame();
}

TEST_P(ScreenScene, PrivacyButtonOpensThePolicyPageFromContent) {
    LevelRun run(pickFor(GetParam()));
    std::vector<std::string> opened;
    // Stands in for a browser: it notes the address and reports success. It holds a reference to
    // the local list, so it must be removed before the test returns.
    engine::Application::setUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    openSettings(run);
    // An EXPECT and not an ASSERT, so that a failed tap still reaches the line that removes the
    // opener.
    EXPECT_TRUE(tap(run, "PrivacyButton"));
    engine::Application::setUrlOpener(nullptr);
    std::string expected = scenes::GameScreen::loadSettings().privacyPolicyUrl;
    // Guards the comparison below, which an empty address on both sides could otherwise satisfy.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(opened, std::vector<std::string>{expected});
}

// Home leads to the menu from both level scenes; a challenge level's home opens the menu on the
// challenge map, once.
TEST_P(ScreenScene, HomeLeadsToTheMenuAndBackToTheMapFromAChallenge) {
    LevelRun run(pickFor(GetParam()));
    ASSERT_TRUE(tap(run, "HomeButton"));
    // The menu scene needs frames to load before its manager can be read.
    run.engine().runFrames(2);
    EXPECT_EQ(run.engine().activeSceneIndex(), SceneCatalog::kMainMenu);
    game::MainMenuUIManager* menu = game::MainMenuUIManager::instance.get();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->challengeShown(), GetParam() == SceneCatalog::kChallengeLevel);
    // The mark must be gone once the menu has opened, or the next visit to the menu would land on
    // the challenge map again.
    EXPECT_EQ(engine::PrefStore::current().getInt("ComeFromChallenge", 0), 0);
}

// Builds an engine by hand with the normal level as its only registered scene, so there is no menu
// to lead to and the button must be absent.
TEST(HomeButton, ShowsOnlyWithAMenuToGoTo) {
    scenes_test::TempDir dir;
    // The store is opened before the engine exists and closed after the inner block has destroyed
    // it, so the level never runs without a store. The folder is declared first and so outlives
    // both.
    engine::PrefStore::open(dir.path());
    {
        backend::HeadlessBackend hb(1080, 1920);
        engine::Engine e(&hb);
        e.registerScene(SceneCatalog::kNormalLevel, "NormalLevel",
                        [](engine::Scene& s) { scenes::LevelScene::build(s); });
        e.loadScene(SceneCatalog::kNormalLevel);
        e.runFrames(2);
        EXPECT_EQ(e.module<engine::UiSystem>().findControl("HomeButton", true), nullptr);
    }
    engine::PrefStore::close();
}

// Runs each of the suite's tests once per level scene.
INSTANTIATE_TEST_SUITE_P(BothScenes, ScreenScene,
                         ::testing::Values(SceneCatalog::kNormalLevel,
                                           SceneCatalog::kChallengeLevel));

// A plain win shows a face; the win that ends a run of levels shows the first new puzzle in its
// place, with the title put away.
TEST(WinPanel, TheFirstRunSwitchAnnouncesTheFirstNewPuzzle) {
    for (int levelsWon : {0, 3}) {
        SCOPED_TRACE(levelsWon);
        LevelRun run(pickFor(SceneCatalog::kNormalLevel));
        // The run has already loaded a level, so the counter is written to the store and the scene
        // loaded again for the new level to start from it.
        engine::PrefStore::current().setInt("levelCounter", levelsWon);
        run.engine().loadScene(SceneCatalog::kNormalLevel);
        run.engine().runFrames(2);
        winLevel(run);
        UIManager& s = screen();
        ASSERT_TRUE(s.winPanel->activeSelf());
        EXPECT_FLOAT_EQ(s.winPanel->getComponent<engine::CanvasGroup>()->alpha(), 1.0f);
        EXPECT_FALSE(s.levelProgressArea->activeSelf());
        auto* lm = game::LevelManager::Instance.get();
        // With a counter of 3 this win announces a puzzle; with 0 it is a plain win. The picture
        // and the title with its face swap places, so exactly one side may show.
        bool announced = levelsWon == 3;
        EXPECT_EQ(lm->UnlockedItemObj->gameObject().activeSelf(), announced);
        EXPECT_EQ(lm->wintext->activeSelf(), !announced);
        EXPECT_EQ(s.winEmoji->gameObject().activeSelf(), !announced);
        if (announced) {
            // The first announcement must use the first picture of the list.
            EXPECT_EQ(lm->UnlockedItemObj->sprite, engine::kUnlockPictures[0]);
        }
        EXPECT_TRUE(ui().findControl("NextButton"));
    }
}

}  // namespace
