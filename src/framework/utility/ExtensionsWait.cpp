/*
 * Copies components, makes flat-coloured textures, builds camera and volume tweens, and runs work
 * after a delay. The delays share one map of wait objects keyed by duration: a delayed routine
 * gets its entry from GetWait, suspends on it, then acts. The public calls wrap file-local
 * coroutines that take their parameters by value or handle, so nothing dangles once the caller has
 * returned. DoAfterSeconds also starts its routine on a component; the calls that return a routine
 * leave that to the caller.
 */
#include <stdexcept>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mat4.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "framework/utility/Extensions.h"

namespace framework {

namespace {

// Built on first use and never emptied, so entries last until the program ends and GetWait can
// hand out references to them.
detail::WaitMap& waits() {
    static detail::WaitMap map;
    return map;
}

// The object is held by handle: the routine outlives the call, and the object may not.
engine::Routine setActiveLater(engine::Ref<engine::GameObject> obj, float seconds, bool state,
                               std::function<void()> before) {
    co_await Extensions::GetWait(seconds);
    if (before) {
        before();
    }
    // Tested after `before` has run, because that callback may itself destroy the object. `before`
    // runs even when the object is already gone.
    if (!obj) {
        engine::Log::warn("SetActiveAfterSeconds: the object was destroyed before its wait ended");
        co_return;
    }
    obj->setActive(state);
}

engine::Routine doLater(float seconds, std::function<void()> action) {
    co_await Extensions::GetWait(seconds);
    if (action) {
        action();
    }
}

}  // namespace

engine::Component* Extensions::CopyComponent(const engine::Component* c,
                                             engine::GameObject* destination) {
    // With both pointers null, the missing source is the one reported.
    if (!c || !destination) {
        throw std::invalid_argument(!c ? "CopyComponent: no component to copy"
                                       : "CopyComponent: no object to copy onto");
    }
    return c->copyTo(*destination);
}

engine::TexturePtr Extensions::CreateColorFilledTexture(int width, int height,
                                                        const engine::Color& color) {
    auto texture =
        std::make_shared<engine::Texture>(width, height, engine::TextureFormat::ARGB32, false);
    texture->setFilter(engine::TextureFilter::Point);
    texture->fill(color);
    texture->apply();
    return texture;
}

engine::Tween Extensions::DoMatrix(engine::Camera& camera, const engine::Mat4& end,
                                   float duration) {
    // The start is the projection at the call, not when the tween first steps.
    return engine::Tweens::projection(camera, camera.projectionMatrix(), end, duration)
        .setUnscaled();
}

engine::Tween Extensions::DoVolume(engine::AudioSource& source, float end, float duration) {
    return engine::Tweens::volume(source, end, duration).setUnscaled();
}

// Two calls with 0.5 add one entry: the second finds what the first stored. std::map does not move
// its nodes on insertion, so references returned earlier stay valid as the map grows.
const engine::SecondsWait& Extensions::GetWait(float seconds) {
    detail::WaitMap& map = waits();
    auto it = map.find(seconds);
    if (it == map.end()) {
        it = map.emplace(seconds, engine::SecondsWait(seconds)).first;
    }
    return it->second;
}

const detail::WaitMap& Extensions::WaitDictionary() {
    return waits();
}

engine::Routine Extensions::SetActiveAfterSeconds(engine::GameObject& obj, float seconds,
                                                  bool state, std::function<void()> before) {
    return setActiveLater(engine::Ref<engine::GameObject>(&obj), seconds, state, std::move(before));
}

engine::Routine Extensions::RoutineDoAfterSeconds(float seconds, std::function<void()> action) {
    return doLater(seconds, std::move(action));
}

void Extensions::DoAfterSeconds(engine::Component& component, float seconds,
                                std::function<void()> action) {
    component.startRoutine(RoutineDoAfterSeconds(seconds, std::move(action)));
}

}  // namespace framework
