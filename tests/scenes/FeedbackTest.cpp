// What the player hears and sees as they play: a piece landing in its own colour, combos, the
// win and the loss, the buttons, and the challenge clock's last seconds.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LevelHarness.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/board/PenSlot.h"
#include "game/interaction/Draggable.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/screen/CountdownWarning.h"
#include "game/screen/UIManager.h"

namespace {

using scenes_test::LevelRun;
using scenes_test::Pick;

// Looked up on each call instead of being kept, because several tests make more than one LevelRun.
engine::AudioSystem& audio() {
    return engine::Engine::get().module<engine::AudioSystem>();
}

// Counts how often a clip stands in the history since it was last cleared. The tests clear it
// after starting the level, so sounds from the setup don't count.
int played(const std::string& clip) {
    const auto& h = audio().history();
    return static_cast<int>(
        std::count_if(h.begin(), h.end(), [&](const auto& r) { return r.clip == clip; }));
}

Pick pyramid() {
    Pick p;
    p.generated = true;
    p.depth = 3;
    return p;
}

// Starts play by calling the screen directly instead of tapping the overlay, then runs a frame so
// the level is under way before a test acts.
void start(LevelRun& run) {
    game::UIManager::Instance->PlayArea();
    run.engine().frame();
}

// Drags the first piece that matches (or does not match) the free apex's colour into it.
engine::GameObject* moveToApex(LevelRun& run, bool ownColour) {
    // The apex is the last of the board's own slots, so the length of the board's list gives its
    // index among the run's slots.
    game::PenSlot* apex = run.slots()[run.board()->pyramidCubeList.size() - 1];
    EXPECT_TRUE(apex->isEmpty);
    for (engine::GameObject* piece : run.pieces()) {
        auto* d = piece->getComponent<game::Draggable>();
        if (game::PenSlot::sameColor(d->penColor, apex->color) == ownColour) {
            // One drag, from where the piece is drawn to where the apex is drawn. The loop ends
            // here, so a call makes a single move.
            run.drag(run.screenOf(piece->transform().position()),
                     run.screenOf(apex->transform().position()));
            return piece;
        }
    }
    // No piece had the colour relation asked for and nothing was moved. The caller must check for
    // null.
    return nullptr;
}

TEST(Feedback, APieceLandingInItsOwnColourSwellsAndClicksIntoPlace) {
    for (bool own : {true, false}) {
        SCOPED_TRACE(own);
        LevelRun run(pyramid());
        start(run);
        // Cleared after the start and before the drag, so the counts below belong to this one
        // move.
        audio().clearHistory();
        engine::GameObject* piece = moveToApex(run, own);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(game::GameManager::Instance->MoveCounter, 1);
        // The drop sound comes with either colour; the place sound is added only when the colours
        // match.
        EXPECT_EQ(played("place"), own ? 1 : 0);
        EXPECT_EQ(played("drop"), 1);
        run.engine().runFrames(4);
        // Read a few frames after landing, while the swell is still on. The 30 frames that follow
        // give it time to settle back to a scale of 1.
        float swell = piece->transform().localScale().x;
        EXPECT_EQ(swell > 1.05f, own) << swell;
        run.engine().runFrames(30);
        EXPECT_NEAR(piece->transform().localScale().x, 1.0f, 1e-4f);
    }
}

TEST(Feedback, WinAndLossHaveTheirSounds) {
    {
        LevelRun run(pyramid());
        start(run);
        audio().clearHistory();
        // Ends the level directly, without solving it. Each outcome has a block of its own, so the
        // first run is gone before the second is built.
        game::LevelManager::Instance->LevelCompleted();
        EXPECT_EQ(played("win"), 1);
        EXPECT_EQ(played("lose"), 0);
    }
    {
        LevelRun run(pyramid());
        start(run);
        audio().clearHistory();
        game::LevelManager::Instance->GameOver();
        EXPECT_EQ(played("lose"), 1);
        EXPECT_EQ(played("win"), 0);
    }
}

TEST(Feedback, ButtonsClickOnlyWhileTheSoundIsOn) {
    for (int sound : {1, 0}) {
        SCOPED_TRACE(sound);
        LevelRun run(pyramid());
        // Written once the level is already up, so the button has to heed the setting as it stands
        // at the press, not just as it was at load.
        engine::PrefStore::current().setInt("soundStatus", sound);
        audio().clearHistory();
        engine::Button* gear =
            engine::Engine::get().module<engine::UiSystem>().findControl("SettingsButton");
        ASSERT_NE(gear, nullptr);
        engine::Vec2 at = gear->target()->rectTransform().screenRect().center();
        run.input().press(at);
        run.engine().frame();
        run.input().release(at);
        run.engine().frame();
        // Muting must silence the button without stopping it from working.
        EXPECT_TRUE(game::UIManager::Instance->settingsOpen());
        // The setting doubles as the expected count: 1 gives one click, 0 gives none.
        EXPECT_EQ(played("click"), sound);
    }
}

TEST(Feedback, TheChallengeClockWarnsInItsLastTenSeconds) {
    Pick p;
    p.scene = scenes::SceneCatalog::kChallengeLevel;
    LevelRun run(p);
    start(run);
    game::GameManager& gm = *game::GameManager::Instance;
    ASSERT_TRUE(gm.moveLeftText && gm.moveCountFill);
    // Taken before the clock is touched, as the reference for the comparisons below.
    const engine::Color calm = gm.moveLeftText->color();
    struct Case {
        float secondsLeft;
        bool warns;
    };
    // All cases share one run, and the calm ones come first. The pair 11 and 10 pins the limit:
    // ten seconds left already warns.
    for (const Case& c : {Case{30, false}, Case{11, false}, Case{10, true}, Case{3, true}}) {
        SCOPED_TRACE(c.secondsLeft);
        gm.MoveSecond = c.secondsLeft;
        float widest = 0;
        for (int i = 0; i < 30; ++i) {
            run.engine().frame();
            // The clock runs on during each frame, so it is put back to the case's value.
            // Otherwise the 11 s case could slip towards the warning while it is being watched.
            gm.MoveSecond = c.secondsLeft;
            // The caption's size changes while it warns, so one frame might catch it near its
            // normal size. The widest of 30 frames is what counts.
            widest = std::max(widest, gm.moveLeftText->transform().localScale().x);
        }
        const engine::Color shown = gm.moveLeftText->color();
        EXPECT_EQ(shown.r == calm.r && shown.g == calm.g && shown.b == calm.b, !c.warns);
        EXPECT_EQ(gm.moveCountFill->color().g < 0.5f, c.warns);
        EXPECT_EQ(widest > 1.05f, c.warns) << widest;
    }
}

// The frame that marks a challenge stands behind the caption wherever the screen's shape puts
// the caption, so it never shows as an empty plate of its own.
TEST(Feedback, TheChallengeFrameStaysBehindTheCaptionOnEveryScreenShape) {
    struct Screen {
        int width, height;
    };
    // A 9:16 portrait, a taller 9:20 one and a 16:9 landscape screen.
    for (const Screen& screen : {Screen{1080, 1920}, Screen{720, 1600}, Screen{1280, 720}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        Pick p;
        p.scene = scenes::SceneCatalog::kChallengeLevel;
        LevelRun run(p, screen.width, screen.height);
        start(run);
        run.engine().runFrames(2);
        engine::GameObject* frame = run.engine().findObject("ChallengeFrame");
        ASSERT_TRUE(frame);
        const engine::Rect plate = frame->getComponent<engine::RectTransform>()->screenRect();
        const engine::Rect caption =
            game::UIManager::Instance->currentLevelText->rectTransform().screenRect();
        // Holding the caption's centre shows the two coincide, and the width check below rules out
        // a plate far smaller than the caption.
        EXPECT_TRUE(plate.contains(caption.center()));
        EXPECT_GT(plate.width, caption.width * 0.5f);
    }
}

}  // namespace
