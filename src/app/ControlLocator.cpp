/*
 * Turns a control's name into the screen point where a finger would press it, or into a sentence
 * telling why that is impossible. locate handles UI buttons and locateBody handles scene objects
 * with a collider; both run their tests from existence to visibility and return null at the first
 * that fails, with the reason in why. The point may already be written when a later test fails, so
 * callers should use it only with a non-null result.
 */
#include "app/ControlLocator.h"

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RayHit.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFrame.h"
#include "engine/ui/UiHit.h"
#include "engine/ui/UiSystem.h"

namespace app {
namespace {

// The centre the UI routing itself would press: the button's rectangle, or its target graphic's
// when the button object has no rectangle of its own.
bool centreOf(const engine::Button& b, engine::Vec2& out) {
    const engine::Graphic* g = b.target();
    // The target graphic stands in only when the button object lacks a RectTransform; with
    // neither, the button's own transform is used.
    const engine::Transform& t =
        g && !b.getComponent<engine::RectTransform>() ? g->transform() : b.transform();
    const engine::Canvas* c = engine::Canvas::root(t);
    if (!c) {
        return false;
    }
    engine::UiFrame f = engine::RectTransform::frameOf(t);
    engine::Vec2 centre = f.rect.center();
    // A canvas that is not in world space maps the centre straight to screen coordinates. A
    // world-space one goes through the frame's matrix and then the projection, which can fail, and
    // that becomes the false result.
    if (!c->worldSpace()) {
        out = f.toCanvas(centre);
        return true;
    }
    return c->worldToScreen(f.matrix.multiplyPoint3x4(engine::Vec3(centre.x, centre.y, 0.0f)), out);
}

// " (active buttons: A, B)", so a misspelt name is easy to put right.
std::string activeNames() {
    std::vector<engine::Button*> all;
    engine::Engine::get().findAll<engine::Button>(all);
    if (all.empty()) {
        return " (no button is active)";
    }
    std::string out = " (active buttons: ";
    for (size_t i = 0; i < all.size(); ++i) {
        out += (i ? ", " : "") + all[i]->gameObject().name();
    }
    return out + ")";
}

// A finger can only press inside the screen.
bool onScreen(const engine::Vec2& p) {
    engine::Engine& e = engine::Engine::get();
    // The far edges are excluded: on a 540 pixel wide screen x = 539.9 is inside and x = 540 is
    // not.
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(e.screenWidth()) &&
           p.y < static_cast<float>(e.screenHeight());
}

std::string pointText(const engine::Vec2& p) {
    return "(" + std::to_string(std::lround(p.x)) + ", " + std::to_string(std::lround(p.y)) + ")";
}

}  // namespace

engine::Collider* ControlLocator::locateBody(engine::UiSystem& ui, std::string_view name,
                                             engine::Vec2& at, std::string& why) {
    std::string quoted = "'" + std::string(name) + "'";
    // A missing object, one without a collider and one whose collider is disabled share the same
    // message, because none of them can be pressed as a 3D button.
    engine::GameObject* o = engine::Engine::get().findObject(name);
    engine::Collider* c = o ? o->getComponent<engine::Collider>() : nullptr;
    if (!c || !c->activeAndEnabled()) {
        why = "there is no button " + quoted + activeNames();
        return nullptr;
    }
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        why = "3D button " + quoted + " is not in view of a camera";
        return nullptr;
    }
    engine::Vec3 p = cam->worldToScreenPoint(c->worldBounds().center);
    at = p.xy();
    // A depth of zero or less means the centre is not in front of the camera; its x and y could
    // still look like a valid screen point, so both tests are needed.
    if (p.z <= 0 || !onScreen(at)) {
        why = "3D button " + quoted + " is off the screen at " + pointText(at) +
              " (drag the view to bring it in)";
        return nullptr;
    }
    // Screen UI takes the press before the scene does, and the physics ray below knows nothing of
    // it, so it is asked separately.
    if (ui.overUi(at)) {
        why = "3D button " + quoted + " is covered at " + pointText(at) +
              " (in front there: " + frontName(ui, at) + ")";
        return nullptr;
    }
    engine::RayHit hit;
    // The ray must meet this very collider first. A different collider in front, or a miss, which
    // can happen when the bounds' centre lies outside the actual shape, counts as hidden.
    if (!engine::Physics::cast(cam->screenPointToRay(at), hit) || hit.collider != c) {
        std::string front =
            hit.collider ? "'" + hit.collider->gameObject().name() + "'" : "nothing";
        why = "3D button " + quoted + " is hidden at " + pointText(at) +
              " (in front there: " + front + ")";
        return nullptr;
    }
    return c;
}

engine::Button* ControlLocator::locate(engine::UiSystem& ui, std::string_view name,
                                       engine::Vec2& at, std::string& why) {
    std::string quoted = "button '" + std::string(name) + "'";
    engine::Button* b = ui.findControl(name);
    if (!b) {
        // The second lookup also returns buttons the first one passes over, so the message can
        // tell a wrong name from a button that is inactive or disabled.
        engine::Button* hidden = ui.findControl(name, true);
        if (!hidden) {
            why = "there is no " + quoted + activeNames();
        } else if (!hidden->gameObject().activeInHierarchy()) {
            why = quoted + " is inactive";
        } else {
            why = quoted + " is disabled";
        }
        return nullptr;
    }
    engine::Canvas* canvas = engine::Canvas::root(b->transform());
    if (!canvas || !canvas->activeAndEnabled()) {
        why = quoted + " is not on a live canvas";
        return nullptr;
    }
    if (!b->isInteractable()) {
        why = quoted + " is not interactable";
        return nullptr;
    }
    // Rectangles must be up to date before the centre is read, or a button that was just moved or
    // shown would yield an old point.
    ui.layout();
    if (!centreOf(*b, at)) {
        why = quoted + " is not in view of a camera";
        return nullptr;
    }
    if (!onScreen(at)) {
        why = quoted + " is off the screen at " + pointText(at) + " (drag the view to bring it in)";
        return nullptr;
    }
    // Unlike locateBody, this does not test whether something covers the point; frontName can tell
    // what lies there.
    return b;
}

std::string ControlLocator::frontName(engine::UiSystem& ui, const engine::Vec2& at) {
    std::vector<engine::UiHit> hits;
    ui.raycast(at, hits);
    // The first hit is taken as the front element, so this relies on raycast listing hits from
    // front to back.
    return hits.empty() ? std::string("nothing") : "'" + hits[0].graphic->gameObject().name() + "'";
}

}  // namespace app
