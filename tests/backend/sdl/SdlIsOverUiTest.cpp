// Whether the pointer is over the UI, asked the way a game asks it, with the pointer coming from
// the window's mouse events through the real backend on SDL's offscreen driver.

#include <gtest/gtest.h>

#include <string>

#include "backend/sdl/OffscreenGl.h"
#include "backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/utility/Extensions.h"

namespace {

using engine::GameObject;
using framework::Extensions;

// Motion and button events keep their coordinates in different members of the SDL_Event union, so
// the two kinds are filled separately. A motion is marked with the left button held, which makes
// it a drag.
SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    if (type == SDL_MOUSEMOTION) {
        e.type = type;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
        return e;
    }
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

TEST(SdlIsOverUi, FollowsTheMouseFromTheWindowOntoAndOffAnImage) {
    std::string why;
    auto window = sdltest::openOffscreenBackend(540, 960, why);
    ASSERT_TRUE(window) << why;
    // The engine holds a plain pointer to the window. Declared after it, the engine is destroyed
    // first.
    engine::Engine e(window.get());
    GameObject* canvas = GameObject::create("Canvas");
    canvas->addComponent<engine::RectTransform>();
    canvas->addComponent<engine::Canvas>();
    GameObject* image = GameObject::create("Image", &canvas->transform());
    // 200 reference units square at the centre: 100 pixels on a window half the reference size.
    image->addComponent<engine::RectTransform>()->setSizeDelta({200, 200});
    image->addComponent<engine::Image>();
    e.frame();

    struct Step {
        const char* what;
        Uint32 type;
        int x, y;  // window coordinates, origin top-left
        bool over;
    };
    // The image covers x 220 to 320 and y 430 to 530 in window coordinates. So (310, 440) is
    // inside, x 330 is 10 pixels past the right edge, and y 529 is just within the lower edge. The
    // steps build on each other as press, drag and release, so their order matters.
    const Step steps[] = {
        {"pressed on the image", SDL_MOUSEBUTTONDOWN, 270, 480, true},
        {"dragged within it", SDL_MOUSEMOTION, 310, 440, true},
        {"dragged off it", SDL_MOUSEMOTION, 330, 480, false},
        {"released off it", SDL_MOUSEBUTTONUP, 330, 480, false},
        {"pressed beside it", SDL_MOUSEBUTTONDOWN, 100, 100, false},
        {"dragged onto its lower edge", SDL_MOUSEMOTION, 270, 529, true},
        {"released on it", SDL_MOUSEBUTTONUP, 270, 529, true},
    };
    for (const Step& s : steps) {
        SDL_Event ev = mouse(s.type, s.x, s.y);
        // The event waits in SDL's queue until the next frame() picks it up, so the question is
        // asked after that frame.
        SDL_PushEvent(&ev);
        e.frame();
        EXPECT_EQ(Extensions::IsOverUI(), s.over) << s.what;
        ASSERT_TRUE(Extensions::_eventDataCurrentPosition) << s.what;
        // Window y runs down and screen y runs up: 440 becomes 960 - 440 = 520.
        EXPECT_EQ(Extensions::_eventDataCurrentPosition->position,
                  engine::Vec2(static_cast<float>(s.x), static_cast<float>(960 - s.y)))
            << s.what << ": the pointer in screen pixels from the bottom-left";
        ASSERT_TRUE(Extensions::_results) << s.what;
        if (s.over) {
            // Exactly one hit, compared by address, so the canvas around the image must not be
            // reported as well.
            ASSERT_EQ(Extensions::_results->size(), 1u) << s.what;
            EXPECT_EQ(&(*Extensions::_results)[0].graphic->gameObject(), image) << s.what;
        } else {
            EXPECT_TRUE(Extensions::_results->empty()) << s.what;
        }
    }
}

}  // namespace
