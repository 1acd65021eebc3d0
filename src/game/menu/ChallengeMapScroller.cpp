/*
 * Scrolls an orthographic camera along z over a map lying in the plane y = planeY, and passes taps
 * to level buttons. focus_ is the z the camera looks at, and place moves the camera to match it.
 * fit derives the view size and the focus limits from the screen, and has to run before those
 * limits are used. onFrame turns a press into either a drag, which may glide on after release, or
 * a tap.
 */
#include "game/menu/ChallengeMapScroller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RayHit.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "game/menu/LevelButton.h"
#include "game/menu/MainMenuGroundManager.h"

namespace game {

namespace {
// A flick keeps the map going and slows it by this rate per second.
constexpr float kGlideDecay = 6.0f;
// Below this speed the glide ends, as exponential decay alone would not reach zero.
constexpr float kGlideStop = 0.05f;
}  // namespace

void ChallengeMapScroller::onCreate() {
    if (!instance) {
        instance = this;
    }
    if (!camera) {
        camera = getComponent<engine::Camera>();
    }
}

void ChallengeMapScroller::onFirstFrame() {
    fit();
    // Start over the level the player is at: the one on offer, else the first one still to
    // complete, else the last one unlocked, else the first.
    MainMenuGroundManager* map = MainMenuGroundManager::instance.get();
    if (!map || map->lvlButtons.empty()) {
        return;
    }
    // A negative index means no level is on offer, which lets the search below run.
    int at = map->offeredIndex();
    int lastUnlocked = -1;
    for (size_t k = 0; k < map->lvlButtons.size() && at < 0; ++k) {
        const LevelButton* b = map->lvlButtons[k].get();
        if (b && b->isActive) {
            lastUnlocked = static_cast<int>(k);
            if (!b->isCompleted) {
                at = lastUnlocked;
            }
        }
    }
    if (at < 0) {
        at = std::max(lastUnlocked, 0);
    }
    if (const LevelButton* b = map->lvlButtons[static_cast<size_t>(at)].get()) {
        centreOn(b->transform().position().z);
    }
}

float ChallengeMapScroller::offsetAt(float screenY) const {
    const engine::Camera& cam = *camera;
    float x = cam.pixelWidth() * 0.5f;
    engine::Ray ray = cam.screenPointToRay(engine::Vec2(x, screenY));
    // A ray parallel to the plane does not meet it, and dividing would blow up.
    if (std::fabs(ray.direction.y) < 1e-6f) {
        return 0.0f;
    }
    float t = (planeY - ray.origin.y) / ray.direction.y;
    return ray.origin.z + ray.direction.z * t - focus_;
}

void ChallengeMapScroller::place(float focus) {
    focus_ = focus;
    engine::Transform& t = camera->transform();
    engine::Vec3 forward = t.forward();
    // Backs away from the focus point along the view direction, so the camera's tilt is kept.
    t.setPosition(engine::Vec3(0.0f, planeY, focus) - forward * distance);
}

void ChallengeMapScroller::fit() {
    if (!camera) {
        return;
    }
    engine::Engine& e = engine::Engine::get();
    int w = e.screenWidth(), h = e.screenHeight();
    if (w == fittedWidth_ && h == fittedHeight_) {
        return;
    }
    fittedWidth_ = w;
    fittedHeight_ = h;
    float aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
    camera->orthographic = true;
    // Narrow screens get a taller view so the map's width still fits: half width 5 at aspect 0.5
    // asks for size 10.
    camera->orthographicSize = std::max(minViewSize, mapHalfWidth / std::max(aspect, 0.1f));
    // The camera must stand at focus_ with the new size before offsetAt measures, since its rays
    // depend on both.
    place(focus_);
    float hh = static_cast<float>(h);
    below_ = -offsetAt(hh * bottomInset);
    above_ = offsetAt(hh * (1.0f - topInset));
    // The limits keep the map's ends at the edges of the uncovered area. A map from 0 to 100 with
    // 10 visible below the focus and 6 above allows 10..94.
    minFocus_ = mapStart + below_;
    maxFocus_ = mapEnd - above_;
    if (minFocus_ > maxFocus_) {
        // The whole map fits: it stands in the middle of the uncovered part.
        float middle = (mapStart + mapEnd) * 0.5f + (below_ - above_) * 0.5f;
        minFocus_ = maxFocus_ = middle;
    }
    place(std::clamp(focus_, minFocus_, maxFocus_));
}

void ChallengeMapScroller::centreOn(float z) {
    fit();
    if (!camera) {
        return;
    }
    velocity_ = 0.0f;
    // Shifts the focus so that z lands midway between the insets, not at the screen's centre.
    place(std::clamp(z + (below_ - above_) * 0.5f, minFocus_, maxFocus_));
}

LevelButton* ChallengeMapScroller::buttonUnder(const engine::Vec2& screen) const {
    engine::RayHit hit;
    if (!engine::Physics::cast(camera->screenPointToRay(screen), hit) || !hit.collider) {
        return nullptr;
    }
    return hit.collider->gameObject().getComponentInParent<LevelButton>();
}

void ChallengeMapScroller::onFrame() {
    if (!camera) {
        return;
    }
    fit();
    engine::Vec2 at = engine::Input::pointerPosition();
    if (engine::Input::pointerDown()) {
        // A press that began on the interface is ignored until the next one.
        pressing_ = !engine::Engine::get().module<engine::UiSystem>().pressStartedOnUi();
        dragging_ = false;
        velocity_ = 0.0f;
        pressAt_ = at;
        pressFocus_ = focus_;
        grabOffset_ = pressing_ ? offsetAt(at.y) : 0.0f;
        pressed_ = pressing_ ? buttonUnder(at) : nullptr;
    }
    float dt = engine::Time::unscaledDelta();
    if (pressing_ && engine::Input::pointerHeld()) {
        float slop = dragShare * static_cast<float>(std::min(fittedWidth_, fittedHeight_));
        engine::Vec2 moved = at - pressAt_;
        if (!dragging_ && moved.x * moved.x + moved.y * moved.y > slop * slop) {
            dragging_ = true;
            // Once it is a drag, the press can no longer become a tap, even if the pointer
            // returns.
            pressed_ = nullptr;
        }
        if (dragging_) {
            float before = focus_;
            // Keeps the grabbed map point under the pointer: grabbed at focus 20 with offset 3, it
            // is z 23; at offset 5 the focus becomes 18.
            float target = pressFocus_ + grabOffset_ - offsetAt(at.y);
            place(std::clamp(target, minFocus_, maxFocus_));
            if (dt > 0.0f) {
                // Taken from the clamped movement, so pushing against an end leaves no speed to
                // glide with.
                velocity_ = (focus_ - before) / dt;
            }
        }
    }
    if (pressing_ && engine::Input::pointerUp()) {
        pressing_ = false;
        LevelButton* pressed = pressed_.get();
        pressed_ = nullptr;
        // A tap counts only if released over the button it began on.
        if (!dragging_ && pressed && buttonUnder(at) == pressed) {
            pressed->Tapped();
        }
        dragging_ = false;
        return;
    }
    if (!pressing_ && velocity_ != 0.0f) {
        place(std::clamp(focus_ + velocity_ * dt, minFocus_, maxFocus_));
        // The exponential makes the slowdown independent of frame rate.
        velocity_ *= std::exp(-kGlideDecay * dt);
        if (std::fabs(velocity_) < kGlideStop || focus_ <= minFocus_ || focus_ >= maxFocus_) {
            velocity_ = 0.0f;
        }
    }
}

}  // namespace game
