// The game screen's controls: start, settings toggles and drawer, end panels and the revive.

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/GameFixture.h"
#include "kestrio/mediation/KSMediation.h"
#include "kestrio/mediation/KSMediationManager.h"
#include "platform/Analytics.h"
#include "platform/Haptics.h"
#include "platform/RecordingAnalytics.h"
#include "platform/RecordingHaptics.h"

namespace {

using game::GameState;
using platform::HapticPattern;

// Calls the game screen's button handlers directly and checks the game state, stored settings,
// haptics and analytics they leave behind. SetUp() puts recorders into the process-wide haptics
// and analytics, so a test can read what was played or reported. The tests call start()
// themselves, because some need a stored value or a level in place before the game loads. UI
// objects are made by hand and assigned to ui or gm after start().
class GameScreenTest : public gametest::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        haptics = std::make_shared<platform::RecordingHaptics>();
        platform::Haptics::reset();
        platform::Haptics::setBackend(haptics);
        analytics = std::make_shared<platform::RecordingAnalytics>();
        platform::Analytics::reset();
        platform::Analytics::setSink(analytics);
        platform::Analytics::initialize();
    }
    // Haptics and analytics are static, so without these resets the recorders would stay installed
    // for whatever test runs next.
    void TearDown() override {
        platform::Haptics::reset();
        platform::Analytics::reset();
        GameFixture::TearDown();
    }

    engine::GameObject* panel(const char* name) {
        engine::GameObject* p = engine::GameObject::create(name);
        p->addComponent<engine::CanvasGroup>();
        p->setActive(false);
        return p;
    }

    std::shared_ptr<platform::RecordingHaptics> haptics;
    std::shared_ptr<platform::RecordingAnalytics> analytics;
};

TEST_F(GameScreenTest, TappingTheStartAreaStartsTheLevelAndReportsItsNumber) {
    store().setInt("currentLevelText", 6);
    start();
    engine::GameObject* overlay = engine::GameObject::create("StartOverlay");
    ui->mainMenu = overlay;
    ui->PlayArea();
    EXPECT_EQ(gm->_gameState, GameState::Started);
    EXPECT_FALSE(overlay->activeSelf());
    auto events = analytics->ofType("progression");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].value("status", ""), "Start");
    // The stored number is one less than the reported one: 6 in the store is level 7 in the event.
    EXPECT_EQ(events[0].value("level", ""), "7");
}

TEST_F(GameScreenTest, HapticToggleIsStoredAndOnlyTurningItOnBuzzes) {
    start();
    ASSERT_EQ(ui->hapticState(), 1);
    ui->HapticButton();
    EXPECT_FALSE(platform::Haptics::enabled());
    EXPECT_TRUE(haptics->played().empty()) << "switching off is silent";
    EXPECT_EQ(store().getInt("hapticStatus", -1), 0);
    ui->HapticButton();
    EXPECT_TRUE(platform::Haptics::enabled());
    EXPECT_EQ(haptics->played(), std::vector<HapticPattern>{HapticPattern::Selection});
    EXPECT_EQ(store().getInt("hapticStatus", -1), 1);
}

TEST_F(GameScreenTest, SoundToggleIsStoredAndAppliedOnTheNextLoad) {
    start();
    engine::AudioSystem& audio = e->module<engine::AudioSystem>();
    ui->SoundButton();
    EXPECT_TRUE(audio.paused());
    EXPECT_EQ(store().getInt("soundStatus", -1), 0);
    // The sound button buzzes even when it turns the sound off, as haptics are still on.
    EXPECT_EQ(haptics->played(), std::vector<HapticPattern>{HapticPattern::Selection});
    // Undoes the pause by hand, so that the paused state after the second start() can come only
    // from the stored setting.
    audio.setPaused(false);
    start();
    EXPECT_TRUE(audio.paused()) << "the stored setting wins on every load";
    EXPECT_EQ(ui->soundState(), 0);
    ui->SoundButton();
    EXPECT_FALSE(audio.paused());
    EXPECT_EQ(store().getInt("soundStatus", -1), 1);
}

TEST_F(GameScreenTest, SettingsDrawerOpensAndClosesThroughItsAnimator) {
    start();
    engine::GameObject* drawer = engine::GameObject::create("Settings");
    auto* anim = drawer->addComponent<engine::Animator>();
    // The bool has to exist on the animator before the button is pressed, since it is how ui tells
    // the drawer to open or close.
    anim->addParameter("open", engine::Animator::ParamType::Bool);
    drawer->setActive(false);
    ui->settingsArea = drawer;
    ui->settingsAreaAnimator = anim;
    ui->SettingsButton();
    EXPECT_TRUE(drawer->activeSelf());
    EXPECT_TRUE(anim->getBool("open"));
    ui->SettingsButton();
    EXPECT_FALSE(anim->getBool("open"));
    EXPECT_TRUE(drawer->activeSelf()) << "the animation closes it, not deactivation";
    EXPECT_FALSE(ui->settingsOpen());
}

TEST_F(GameScreenTest, WinPanelFadesInEvenWithTimeStopped) {
    start();
    engine::GameObject* win = panel("Win");
    engine::GameObject* progress = engine::GameObject::create("Progress");
    ui->winPanel = win;
    ui->levelProgressArea = progress;
    engine::Time::setScale(0);
    ui->OpenWinPanel();
    EXPECT_FALSE(progress->activeSelf());
    EXPECT_TRUE(win->activeSelf());
    EXPECT_FLOAT_EQ(win->getComponent<engine::CanvasGroup>()->alpha(), 0.0f);
    // Scaled time stands still here, so the fade can finish only if it runs on unscaled time; 62
    // frames are just over 1 s.
    e->runFrames(62);
    EXPECT_FLOAT_EQ(win->getComponent<engine::CanvasGroup>()->alpha(), 1.0f);
    // The time scale is global, so it is put back for whatever runs next.
    engine::Time::setScale(1);
}

TEST_F(GameScreenTest, ReviveWithoutAnAdvertOnlyShowsTheNotice) {
    start();
    engine::GameObject* notice = engine::GameObject::create("NotReady");
    notice->addComponent<engine::Text>()->setAlpha(0);
    gm->adnotready = notice;
    gm->_gameState = GameState::GameOver;
    ui->ReviveGame();
    EXPECT_EQ(gm->_gameState, GameState::GameOver);
    EXPECT_FLOAT_EQ(notice->getComponent<engine::Text>()->color().a, 1.0f);
    // 130 frames are about 2.2 s, by which the notice has faded out and risen to 150.
    e->runFrames(130);
    EXPECT_NEAR(notice->getComponent<engine::Text>()->color().a, 0.0f, 1e-3);
    EXPECT_NEAR(notice->transform().localPosition().y, 150.0f, 1e-3);
}

TEST_F(GameScreenTest, RevivePaidByAnAdvertGivesTenMoreMoves) {
    showLevel(gametest::LevelDef().rows(4));
    start();
    ASSERT_EQ(gm->MaxMoveCount, 16);
    // A network that always has an advert and always pays.
    auto& hub = Kestrio::KSMediation::Callbacks();
    // The advert answers before ReviveGame() returns, so the results below can be checked without
    // running a frame.
    hub.ShowRewarded.add([](auto cb, const std::string&) { cb(true); });
    gametest::ReadyRewardedAd unit;
    auto& manager = Kestrio::KSMediationManager::Instance();
    manager.AddAdUnit(&unit);
    engine::GameObject* lose = panel("Lose");
    lose->setActive(true);
    ui->losePanel = lose;
    gm->_gameState = GameState::GameOver;
    // All 16 moves are spent. The revive takes ten off the counter, 16 - 10 = 6, which leaves 16 -
    // 6 = 10 moves and a fill of 10/16 = 0.625.
    gm->MoveCounter = 16;
    ui->ReviveGame();
    // The manager was given the address of a local object, so the unit is taken out before it goes
    // out of scope.
    manager.RemoveAdUnit(&unit);
    EXPECT_EQ(gm->_gameState, GameState::Started);
    EXPECT_EQ(gm->MoveCounter, 6);
    EXPECT_EQ(gm->moveLeftText->text(), "You Have 10 Move to Finish the Level!");
    EXPECT_FLOAT_EQ(gm->moveCountFill->fillAmount(), 10.0f / 16.0f);
    EXPECT_FALSE(lose->activeSelf());
}

}  // namespace
