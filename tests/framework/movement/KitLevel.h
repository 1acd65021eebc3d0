#pragma once
// A tiny level for the kit's tests: a perspective camera looking along +z, the real play
// controller and game screen controller, a player object, a screen button to press on, and a
// finger through the headless backend.

#include <gtest/gtest.h>

#include "backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/level/GameManager.h"
#include "game/screen/UIManager.h"
#include "support/TempDir.h"

namespace kittest {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

struct KitLevel : testing::Test {
    static inline const Vec3 kCameraPos{0.0f, 1.0f, -10.0f};
    // Lower left: where the screen button sits, away from the middle the drags use.
    static inline const Vec2 kButtonAt{150.0f, 150.0f};

    testsupport::TempDir dir{"kit"};
    backend::HeadlessBackend hb;
    engine::Engine e{&hb};
    engine::Camera* cam = nullptr;
    game::GameManager* gm = nullptr;
    GameObject* player = nullptr;

    KitLevel() {
        engine::PrefStore::open(dir.path());
        engine::Random::seed(3);
        GameObject* c = GameObject::create("Main Camera");
        c->setTag(engine::Camera::kMainTag);
        c->transform().setPosition(kCameraPos);
        cam = c->addComponent<engine::Camera>();
        GameObject* screen = GameObject::create("GameScreen");
        screen->addComponent<game::UIManager>();
        screen->addComponent<engine::Canvas>()->mode = engine::Canvas::Mode::ScreenOverlay;
        GameObject* b = GameObject::create("Control", &screen->transform());
        auto* rt = b->addComponent<engine::RectTransform>();
        rt->setAnchors({0, 0}, {0, 0});
        rt->setSizeDelta({200, 200});
        rt->setAnchoredPosition(kButtonAt);
        b->addComponent<engine::Image>();
        b->addComponent<engine::Button>();
        gm = GameObject::create("GameManager")->addComponent<game::GameManager>();
        player = GameObject::create("Player");
        gm->player = player;
    }
    ~KitLevel() override { engine::PrefStore::close(); }

    Vec2 middle() const { return {540.0f, 960.0f}; }
    void press(Vec2 at) {
        hb.press(at);
        e.frame();
    }
    void moveTo(Vec2 at, int frames = 1) {
        hb.move(at);
        e.runFrames(frames);
    }
    void release(Vec2 at) {
        hb.release(at);
        e.frame();
    }
    engine::RigidBody* body(GameObject* o) {
        auto* rb = o->addComponent<engine::RigidBody>();
        rb->useGravity = false;
        return rb;
    }
};

}  // namespace kittest
