// A canvas keeps its layout, and parts of it, between frames while nothing under it changes.
// Every kind of change made after a layout was kept must show exactly as it does in the same
// screen laid out for the first time with the change already made.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

using engine::CanvasGroup;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Vec2;

namespace {

// A canvas with a faded, gated panel of two squares (the second with a badge on it) and an
// empty holder, and a square beside the panel.
struct Screen {
    GameObject* canvas;
    GameObject* panel;
    GameObject* square;
    GameObject* second;
    GameObject* badge;
    GameObject* holder;  // draws nothing, nor does the element in it
    GameObject* held;
    GameObject* beside;
};

GameObject* makeSquare(const char* name, engine::Transform* parent, Vec2 at) {
    GameObject* o = GameObject::create(name, parent);
    auto* rt = o->addComponent<RectTransform>();
    rt->setSizeDelta({200, 200});
    rt->setAnchoredPosition(at);
    o->addComponent<Image>();
    return o;
}

Screen buildScreen() {
    Screen s;
    s.canvas = GameObject::create("Canvas");
    s.canvas->addComponent<RectTransform>();
    s.canvas->addComponent<engine::Canvas>();
    s.panel = GameObject::create("Panel", &s.canvas->transform());
    s.panel->addComponent<RectTransform>()->setSizeDelta({600, 600});
    s.panel->addComponent<CanvasGroup>()->setAlpha(0.5f);
    s.square = makeSquare("Square", &s.panel->transform(), {0, 0});
    s.second = makeSquare("Second", &s.panel->transform(), {150, 150});
    s.badge = makeSquare("Badge", &s.second->transform(), {50, 50});
    s.badge->getComponent<RectTransform>()->setSizeDelta({40, 40});
    s.holder = GameObject::create("Holder", &s.panel->transform());
    s.holder->addComponent<RectTransform>()->setAnchoredPosition({-200, 200});
    s.held = GameObject::create("Held", &s.holder->transform());
    s.held->addComponent<RectTransform>();
    s.beside = makeSquare("Beside", &s.canvas->transform(), {400, -600});
    return s;
}

// What a player sees and can tap: the draw list in order with places and colours, and what a
// tap at the middle of the screen and beside the panel hits.
std::string picture(engine::UiSystem& ui) {
    std::vector<engine::UiDrawItem> items;
    ui.collectDrawList(items);
    std::ostringstream out;
    for (const auto& it : items) {
        out << it.graphic->gameObject().name() << " " << it.rect.xMin() << "," << it.rect.yMin()
            << " " << it.rect.width << "x" << it.rect.height << " a" << it.color.a << "; ";
    }
    std::vector<engine::UiHit> hits;
    for (Vec2 at : {Vec2(540, 960), Vec2(700, 1100), Vec2(940, 360)}) {
        ui.raycast(at, hits);
        out << "|";
        for (const auto& h : hits) {
            out << " " << h.graphic->gameObject().name();
        }
    }
    return out.str();
}

// The screen of the engine a case runs in, for steps that resize it.
backend::HeadlessBackend* screenOf = nullptr;
void setScreen(int width, int height) {
    screenOf->setScreenSize(width, height);
}

struct Change {
    const char* name;
    std::function<void(Screen&, backend::HeadlessBackend&)> apply;
};

TEST(UiLayoutKept, EveryChangeShowsAsInAFreshLayout) {
    const std::vector<Change> changes = {
        {"size set",
         [](Screen& s, auto&) {
             s.square->getComponent<RectTransform>()->setSizeDelta({400, 100});
         }},
        {"pivot set",
         [](Screen& s, auto&) {
             s.square->getComponent<RectTransform>()->setPivot({0, 0});
         }},
        {"anchors of the panel set",
         [](Screen& s, auto&) {
             s.panel->getComponent<RectTransform>()->setAnchors({0, 0}, {0, 0});
         }},
        {"panel scaled through its transform",
         [](Screen& s, auto&) {
             s.panel->transform().setLocalScale({2, 2, 1});
         }},
        {"square moved by its anchored position",
         [](Screen& s, auto&) {
             s.square->getComponent<RectTransform>()->setAnchoredPosition({-100, 40});
         }},
        {"group lets taps through",
         [](Screen& s, auto&) { s.panel->getComponent<CanvasGroup>()->setBlocksRaycasts(false); }},
        {"group faded",
         [](Screen& s, auto&) { s.panel->getComponent<CanvasGroup>()->setAlpha(0.25f); }},
        {"group switched off",
         [](Screen& s, auto&) { s.panel->getComponent<CanvasGroup>()->setEnabled(false); }},
        {"square hidden", [](Screen& s, auto&) { s.square->setActive(false); }},
        {"image switched off",
         [](Screen& s, auto&) { s.second->getComponent<Image>()->setEnabled(false); }},
        {"image added",
         [](Screen& s, auto&) {
             makeSquare("Added", &s.panel->transform(), {-150, -150});
         }},
        {"square destroyed", [](Screen& s, auto&) { engine::destroy(s.square); }},
        {"siblings reordered", [](Screen& s, auto&) { s.square->transform().setSiblingIndex(1); }},
        {"square moved out of the panel",
         [](Screen& s, auto&) { s.square->transform().setParent(&s.beside->transform(), false); }},
        {"screen resized", [](Screen&, auto& hb) { hb.setScreenSize(720, 1600); }},
        {"badge resized, deep in a panel that did not change",
         [](Screen& s, auto&) {
             s.badge->getComponent<RectTransform>()->setSizeDelta({20, 90});
         }},
        {"second square moved, its badge with it",
         [](Screen& s, auto&) {
             s.second->getComponent<RectTransform>()->setAnchoredPosition({100, -150});
         }},
        {"badge moved onto the other square",
         [](Screen& s, auto&) { s.badge->transform().setParent(&s.square->transform(), false); }},
        {"panel moved and faded at once",
         [](Screen& s, auto&) {
             s.panel->getComponent<RectTransform>()->setAnchoredPosition({30, -40});
             s.panel->getComponent<CanvasGroup>()->setAlpha(0.8f);
         }},
        {"an element that drew nothing given an image",
         [](Screen& s, auto&) { s.held->addComponent<Image>(); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        std::string before, kept, fresh;
        {
            backend::HeadlessBackend hb;
            engine::Engine e(&hb);
            Screen s = buildScreen();
            e.runFrames(3);  // laid out, then kept
            auto& ui = e.module<engine::UiSystem>();
            before = picture(ui);
            change.apply(s, hb);
            e.frame();
            kept = picture(ui);
        }
        {
            backend::HeadlessBackend hb;
            engine::Engine e(&hb);
            Screen s = buildScreen();
            change.apply(s, hb);
            e.frame();
            fresh = picture(e.module<engine::UiSystem>());
        }
        EXPECT_NE(kept, before) << "the change shows";
        EXPECT_EQ(kept, fresh);
    }
}

// Changes made frame after frame, each on top of the ones before, the way an animation moves one
// element every frame and the game now and then shows or hides another: after every frame the
// screen must be the one a fresh layout of all the changes so far gives.
TEST(UiLayoutKept, ChangesFrameAfterFrameShowAsInAFreshLayout) {
    auto moveSquare = [](Vec2 to) {
        return [to](Screen& s) { s.square->getComponent<RectTransform>()->setAnchoredPosition(to); };
    };
    const std::vector<std::function<void(Screen&)>> steps = {
        moveSquare({10, 0}),
        moveSquare({20, 5}),
        [](Screen& s) {
            s.beside->getComponent<RectTransform>()->setAnchoredPosition({300, -500});
        },
        moveSquare({30, 10}),
        [](Screen& s) { s.panel->getComponent<CanvasGroup>()->setAlpha(0.75f); },
        [](Screen& s) { s.second->setActive(false); },
        moveSquare({40, 15}),
        [](Screen& s) { s.second->setActive(true); },
        [](Screen& s) {
            s.panel->getComponent<RectTransform>()->setPivot({0.25f, 0.75f});
        },
        moveSquare({50, 20}),
        [](Screen& s) {
            s.second->getComponent<RectTransform>()->setPivot({1, 1});
        },
        [](Screen& s) {
            s.beside->getComponent<RectTransform>()->setSizeDelta({300, 100});
        },
        moveSquare({60, 25}),
        [](Screen& s) { s.second->getComponent<Image>()->setEnabled(false); },
        // The panel carries the square with the switched-off image and its badge along.
        [](Screen& s) {
            s.panel->getComponent<RectTransform>()->setAnchoredPosition({-20, 30});
        },
        moveSquare({70, 30}),
        [](Screen& s) {
            s.badge->getComponent<RectTransform>()->setSizeDelta({30, 30});
        },
        // Hiding what draws nothing takes nothing out of the lists; what changes under it while
        // it is hidden must show once it is back.
        [](Screen& s) {
            s.holder->setActive(false);
            s.badge->getComponent<RectTransform>()->setAnchoredPosition({-40, 40});
        },
        [](Screen& s) {
            s.held->addComponent<Image>();
            s.held->getComponent<RectTransform>()->setSizeDelta({60, 60});
            s.square->getComponent<RectTransform>()->setAnchoredPosition({75, 35});
        },
        [](Screen& s) { s.holder->setActive(true); },
        // An element in front of all the others moves every later part of the lists.
        [](Screen& s) {
            makeSquare("Front", &s.canvas->transform(), {-300, 700})
                ->transform()
                .setSiblingIndex(0);
        },
        moveSquare({80, 35}),
        [](Screen& s) {
            s.badge->getComponent<RectTransform>()->setPivot({0, 0});
        },
    };
    backend::HeadlessBackend hb;
    engine::Engine e(&hb);
    Screen s = buildScreen();
    e.runFrames(3);
    auto& ui = e.module<engine::UiSystem>();
    std::string last = picture(ui);
    for (size_t n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE("after step " + std::to_string(n));
        steps[n - 1](s);
        e.frame();
        std::string kept = picture(ui);
        e.frame();
        EXPECT_EQ(picture(ui), kept) << "a frame with no change changed the screen";
        std::string fresh;
        {
            backend::HeadlessBackend freshHb;
            engine::Engine freshEngine(&freshHb);
            Screen f = buildScreen();
            for (size_t i = 0; i < n; ++i) {
                steps[i](f);
            }
            freshEngine.frame();
            fresh = picture(freshEngine.module<engine::UiSystem>());
        }
        EXPECT_NE(kept, last) << "the change shows";
        EXPECT_EQ(kept, fresh);
        last = kept;
    }
}

// An element carried along by its parent, with nothing under it, gets its frame worked out only
// once something reads the screen. Whatever happens in the frames before that read, with nobody
// looking, must show in it as in a fresh layout of the same changes.
TEST(UiLayoutKept, ElementsCarriedAlongUnseenShowAsInAFreshLayoutOnceRead) {
    auto movePanel = [](Vec2 to) {
        return [to](Screen& s) { s.panel->getComponent<RectTransform>()->setAnchoredPosition(to); };
    };
    using Steps = std::vector<std::function<void(Screen&)>>;
    struct Case {
        const char* name;
        Steps steps;  // one frame after each, nothing read in between
    };
    const std::vector<Case> cases = {
        {"carried along frame after frame",
         {movePanel({10, 0}), movePanel({20, -5}), movePanel({35, -10})}},
        {"carried along, then a frame with no change", {movePanel({10, 0}), [](Screen&) {}}},
        {"carried along, then moved itself",
         {movePanel({10, 0}),
          [](Screen& s) {
              s.square->getComponent<RectTransform>()->setAnchoredPosition({-60, 20});
          }}},
        {"moved through its transform, then carried along",
         {[](Screen& s) {
              s.square->transform().setLocalPosition({33, -44, 0});
          },
          movePanel({10, 0}), movePanel({20, 0})}},
        {"carried along, then hidden",
         {movePanel({10, 0}), [](Screen& s) { s.square->setActive(false); }}},
        {"carried along, hidden, shown again",
         {movePanel({10, 0}), [](Screen& s) { s.badge->setActive(false); }, movePanel({20, 0}),
          [](Screen& s) { s.badge->setActive(true); }}},
        {"carried along, then destroyed",
         {movePanel({10, 0}), [](Screen& s) { engine::destroy(s.badge); }}},
        {"carried along, then an element put in front of everything",
         {movePanel({10, 0}),
          [](Screen& s) {
              makeSquare("Front", &s.canvas->transform(), {-300, 700})
                  ->transform()
                  .setSiblingIndex(0);
          },
          movePanel({20, 0})}},
        {"carried along, then the screen resized",
         {movePanel({10, 0}), [](Screen&) { setScreen(720, 1600); }}},
        {"carried along, then moved to another parent",
         {movePanel({10, 0}),
          [](Screen& s) { s.badge->transform().setParent(&s.beside->transform(), false); }}},
        {"carried along, then its parent faded",
         {movePanel({10, 0}),
          [](Screen& s) { s.panel->getComponent<CanvasGroup>()->setAlpha(0.9f); }}},
        {"carried along, then given a child of its own",
         {movePanel({10, 0}),
          [](Screen& s) {
              makeSquare("Child", &s.square->transform(), {5, 5});
          },
          movePanel({20, 0})}},
        {"carried along by a parent that is resized",
         {movePanel({10, 0}),
          [](Screen& s) {
              s.panel->getComponent<RectTransform>()->setSizeDelta({500, 300});
          }}},
        {"more carried along than are kept waiting",
         {[](Screen& s) {
              for (int i = 0; i < 40; ++i) {
                  GameObject* row = GameObject::create("Row", &s.canvas->transform());
                  row->addComponent<RectTransform>()->setAnchoredPosition({0, 20.0f * i});
                  makeSquare("Dot", &row->transform(), {3, 0})
                      ->getComponent<RectTransform>()
                      ->setSizeDelta({10, 10});
              }
          },
          [](Screen& s) {
              for (engine::Transform* row : s.canvas->transform().children()) {
                  if (row->gameObject().name() == "Row") {
                      row->gameObject().getComponent<RectTransform>()->setAnchoredPosition(
                          row->gameObject().getComponent<RectTransform>()->anchoredPosition() +
                          Vec2(7, 0));
                  }
              }
          },
          movePanel({10, 0})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string before, kept, fresh;
        {
            backend::HeadlessBackend hb;
            engine::Engine e(&hb);
            screenOf = &hb;
            Screen s = buildScreen();
            e.runFrames(3);
            auto& ui = e.module<engine::UiSystem>();
            before = picture(ui);
            for (const auto& step : c.steps) {
                step(s);
                e.frame();
            }
            kept = picture(ui);
        }
        {
            backend::HeadlessBackend hb;
            engine::Engine e(&hb);
            screenOf = &hb;
            Screen s = buildScreen();
            for (const auto& step : c.steps) {
                step(s);
            }
            e.frame();
            fresh = picture(e.module<engine::UiSystem>());
        }
        screenOf = nullptr;
        EXPECT_NE(kept, before) << "the changes show";
        EXPECT_EQ(kept, fresh);
    }
}

// An overlay canvas object is placed where its frame says, and left alone while nothing it is
// placed from changes. Whatever moves it, or changes what it is placed from, must see it placed
// again in the next frame where its frame, worked out afresh, says.
TEST(UiLayoutKept, TheCanvasObjectIsPlacedAgainAfterEveryChangeThatMovesIt) {
    // Given the canvas object and an empty object it may be put under.
    using Step = std::function<void(GameObject&, GameObject&, backend::HeadlessBackend&)>;
    struct Move {
        const char* name;
        Step apply;
        Step later = nullptr;  // made once the first step has settled, if any
    };
    const std::vector<Move> moves = {
        {"moved",
         [](GameObject& c, GameObject&, auto&) {
             c.transform().setPosition({1, 2, 3});
         }},
        {"turned",
         [](GameObject& c, GameObject&, auto&) {
             c.transform().setLocalEulerAngles({0, 0, 30});
         }},
        {"scaled",
         [](GameObject& c, GameObject&, auto&) {
             c.transform().setLocalScale({2, 3, 4});
         }},
        {"resized through its rectangle",
         [](GameObject& c, GameObject&, auto&) {
             c.getComponent<RectTransform>()->setSizeDelta({10, 10});
         }},
        {"pivot set",
         [](GameObject& c, GameObject&, auto&) {
             c.getComponent<RectTransform>()->setPivot({0, 1});
         }},
        {"screen resized", [](GameObject&, GameObject&, auto& hb) { hb.setScreenSize(720, 1600); }},
        {"scaling by the height",
         [](GameObject& c, GameObject&, auto&) {
             c.getComponent<engine::Canvas>()->matchWidthOrHeight = 1.0f;
         }},
        {"insets kept free",
         [](GameObject& c, GameObject&, auto&) {
             c.getComponent<engine::Canvas>()->safeInsetMin = {0, 90};
         }},
        {"put under a moved object",
         [](GameObject& c, GameObject& holder, auto&) {
             holder.transform().setPosition({50, 60, 0});
             c.transform().setParent(&holder.transform(), false);
         }},
        {"its parent moved after it was placed",
         [](GameObject& c, GameObject& holder, auto&) {
             c.transform().setParent(&holder.transform(), true);
         },
         [](GameObject&, GameObject& holder, auto&) {
             holder.transform().setPosition({-70, 80, 0});
         }},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        backend::HeadlessBackend hb;
        engine::Engine e(&hb);
        GameObject* holder = GameObject::create("Holder");
        GameObject* canvas = GameObject::create("Canvas");
        canvas->addComponent<RectTransform>();
        auto* c = canvas->addComponent<engine::Canvas>();
        e.runFrames(3);
        move.apply(*canvas, *holder, hb);
        e.runFrames(3);  // placed, then left alone
        if (move.later) {
            move.later(*canvas, *holder, hb);
            e.frame();
        }
        const engine::UiFrame f = c->rootFrame();
        const engine::Transform& t = canvas->transform();
        const engine::Vec3 at = f.matrix.translation();
        const engine::Vec3 p = t.position();
        EXPECT_NEAR(p.x, at.x, 1e-3f);
        EXPECT_NEAR(p.y, at.y, 1e-3f);
        EXPECT_NEAR(p.z, at.z, 1e-3f);
        const engine::Quat q = t.rotation();
        EXPECT_NEAR(q.w * q.w, 1.0f, 1e-6f) << "no turn left";
        const float s = c->scaleFactor();
        EXPECT_EQ(t.localScale().x, s);
        EXPECT_EQ(t.localScale().y, s);
        EXPECT_EQ(t.localScale().z, 1.0f);
        EXPECT_EQ(canvas->getComponent<RectTransform>()->sizeDelta().x, f.rect.width);
        EXPECT_EQ(canvas->getComponent<RectTransform>()->sizeDelta().y, f.rect.height);
    }
}

}  // namespace
