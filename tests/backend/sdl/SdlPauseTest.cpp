// The window's events that pause and resume the app, through the real backend on SDL's
// offscreen driver.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "backend/sdl/OffscreenGl.h"
#include "backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

SDL_Event windowEvent(Uint8 what) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = what;
    return ev;
}

SDL_Event appEvent(Uint32 type) {
    SDL_Event ev{};
    ev.type = type;
    return ev;
}

// The answer has three values: true pauses, false resumes, and an empty optional leaves the app as
// it was. pauseChange() is static and looks at the event alone, so this table needs no window.
// Maximising counts as a resume because the window is on show again.
TEST(SdlPause, MinimisingOrTheBackgroundPausesRestoringResumesAndFocusDoesNeither) {
    struct Case {
        const char* what;
        SDL_Event ev;
        std::optional<bool> paused;
    };
    const Case cases[] = {
        {"minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED), true},
        {"restored", windowEvent(SDL_WINDOWEVENT_RESTORED), false},
        {"maximised", windowEvent(SDL_WINDOWEVENT_MAXIMIZED), false},
        {"will enter the background", appEvent(SDL_APP_WILLENTERBACKGROUND), true},
        {"in the background", appEvent(SDL_APP_DIDENTERBACKGROUND), true},
        {"back in the foreground", appEvent(SDL_APP_DIDENTERFOREGROUND), false},
        {"keyboard focus lost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), std::nullopt},
        {"keyboard focus gained", windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), std::nullopt},
        {"pointer left", windowEvent(SDL_WINDOWEVENT_LEAVE), std::nullopt},
        {"resized", windowEvent(SDL_WINDOWEVENT_RESIZED), std::nullopt},
        {"a key", appEvent(SDL_KEYDOWN), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(backend::SdlBackend::pauseChange(c.ev), c.paused) << c.what;
    }
}

// Counts the frames the game really ran and keeps the pause notices in the order they came, so a
// missing or repeated notice shows up.
class PauseListener : public engine::ComponentOf<PauseListener> {
  public:
    std::vector<bool> heard;
    int frames = 0;

  protected:
    void onFrame() override { ++frames; }
    void onAppPause(bool paused) override { heard.push_back(paused); }
};

TEST(SdlPause, AMinimisedWindowPausesTheGameUntilItIsRestored) {
    std::string why;
    auto window = sdltest::openOffscreenBackend(200, 300, why);
    ASSERT_TRUE(window) << why;
    engine::Engine e(window.get());
    auto* listener = engine::GameObject::create("l")->addComponent<PauseListener>();
    e.runFrames(2);
    int frames = listener->frames;

    SDL_Event focus = windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    SDL_PushEvent(&focus);
    e.frame();
    EXPECT_FALSE(e.paused()) << "a window behind another is still on show";
    // The ++ moves the expected count along with the frame just run, so the checks below start
    // from the new value.
    EXPECT_EQ(listener->frames, ++frames);

    SDL_Event minimised = windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    SDL_PushEvent(&minimised);
    e.frame();
    EXPECT_TRUE(e.paused());
    // Both values are taken once the pause is in force, so three more frames must leave them
    // exactly as they are.
    double elapsed = e.timeState().unscaledElapsed;
    int64_t drawn = window->framesDrawn();
    e.runFrames(3);
    // Four frames have run since the count was last checked, and the one that handled the
    // minimising did not reach onFrame() either.
    EXPECT_EQ(listener->frames, frames);
    EXPECT_EQ(e.timeState().unscaledElapsed, elapsed);
    EXPECT_EQ(window->framesDrawn(), drawn) << "nothing is drawn while paused";

    SDL_Event restored = windowEvent(SDL_WINDOWEVENT_RESTORED);
    SDL_PushEvent(&restored);
    e.frame();
    EXPECT_FALSE(e.paused());
    e.frame();
    // Of the two frames run since the restore event, one reaches onFrame().
    EXPECT_EQ(listener->frames, frames + 1);
    // One notice per change, not one per paused frame.
    EXPECT_EQ(listener->heard, (std::vector<bool>{true, false}));
}

}  // namespace
